#pragma once

#include "framework/QVTypes.h"

#include <QAbstractButton>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

class QKeyEvent;
class QObject;
class QPushButton;
class QWidget;
class TDataSet;
class TQVChild;
class TQVDataSource;
class TQVForm;
class TQVQuery;
class TUpdateSQL;

// What the base forms share: their command buttons and function keys, the user's rights on
// those buttons, the record commands on a window's editing dataset, and the set-up of the
// child component and of a window's own editing query.

// A window's command buttons as the function keys reach them: F3 OK, F5 add, F6 edit,
// F7 delete, F8 save, F9 cancel, F10 find, F11 print, F12 close (verify has no key). A window
// leaves out the buttons it does not have.
struct TCommandButtons {
    QAbstractButton* Ok = nullptr;
    QAbstractButton* Add = nullptr;
    QAbstractButton* Edit = nullptr;
    QAbstractButton* Delete = nullptr;
    QAbstractButton* Save = nullptr;
    QAbstractButton* Cancel = nullptr;
    QAbstractButton* Find = nullptr;
    QAbstractButton* Print = nullptr;
    QAbstractButton* Close = nullptr;
    QAbstractButton* Check = nullptr;
    // Hidden buttons whose keys still act (a window that shows no OK button and still closes
    // on F3, say).
    QList<QAbstractButton*> KeyedWhileHidden;
};

// The function key of an unmodified key press presses its button when the window has one
// and it is enabled and not hidden (or keyed while hidden); true when a button was pressed.
bool PressCommandKey(const QKeyEvent* event, const TCommandButtons& buttons);

// The user's rights applied to a window: its command buttons are enabled by them (add, edit and
// delete by the right to add, print by the right to print, verify by the right to verify; the
// buttons the window leaves out stay as they are), and its data sources keep them, so that the
// buttons they know stay within them as the state changes.
void ApplyWindowRights(const TCommandButtons& buttons, const QList<TQVDataSource*>& dataSources,
                       const TRights& rights);

// The right a command button of the window goes with, as ApplyWindowRights enables it, and the
// right to browse for the find, which ApplyWindowRights leaves enabled; none for a button the
// rights leave alone.
std::optional<TRightColumn> CommandRight(const TCommandButtons& buttons, const QObject* button);

// Connects a command button of a form to its command, which runs only when the form's
// MayUseCommand allows it at the click: a right withdrawn while the window is open holds.
template <class Form, class Command>
void ConnectAskingCommand(Form* form, QAbstractButton* button, Command command) {
    QObject::connect(button, &QAbstractButton::clicked, form, [form, button, command] {
        if (form->MayUseCommand(button))
            command();
    });
}

// The user's rights on the program a window names (its program group and program); a window
// that names none keeps the rights it has. True when they were looked up.
bool LookUpRights(TQVChild* child, const QString& composeName, const QString& programName, TRights& rights);

// A push button of a pop-up window's button strip, named and captioned; Enter does not press it.
QPushButton* AddCommandButton(QWidget* panel, const char* name, const QString& caption);

// --- The record commands on a window's editing query. A query that is missing or not open
// cancels the command silently; adding and editing take the program's clock first.
void RequireActive(const TDataSet* dataSet);
void AddRecordCommand(TQVQuery* query);
// False when there is no record to edit.
bool EditRecordCommand(TQVQuery* query);
void DeleteRecordCommand(TQVQuery* query);
void SaveRecordCommand(TQVQuery* query);
void CancelRecordCommand(TQVQuery* query);

// The audit stamps of an editing window's query, taken when a row is written rather than when
// the window shows or the row is begun: a new row's CREATE_NAME and CREATE_DATE and an edited
// row's EDIT_NAME and EDIT_DATE get the user and the working date of the moment the save
// writes it (the clock is read then). The new row and the edit show the stamps of their start
// until then. An edit the program makes silently takes no edit stamp, nor the save of it.
// `ownRules`, when given, makes the window's other insert rules when a row is added; they go in
// front of the stamps, and are the rules of an edit too (an order number a sibling holds is
// drawn again by them). The stamps follow the query's own before-insert, before-edit and
// before-post steps, so a window sets those first.
void StampWhenWritten(TQVQuery* query, std::function<QList<TInsertData>()> ownRules = {});

// One record back or on; at the first or the last record the user is told so.
void StepPrior(TDataSet* dataSet);
void StepNext(TDataSet* dataSet);

// Opens a button's window: the button stays disabled while the window is open, and is enabled
// again however the window ends.
void WithButtonDisabled(QAbstractButton* button, const std::function<void()>& open);

// OK hands the chosen record back and closes the window; without a record the user is told
// to choose one and the window stays.
void ConfirmChoice(TQVForm* form, bool hasRecord);

// --- Set-up

// The window's handlers for its child component, which runs them after its own steps.
struct TChildHandlers {
    std::function<bool(QKeyEvent* event)> KeyDown;
    std::function<void(bool& canClose)> CloseQuery;
    std::function<void()> Show;
};

// Hands the program's database, language, colours and SQL dialect and the window's handlers
// to its child component, which then attaches itself to the window.
void AttachChildComponent(TQVChild* child, TChildHandlers handlers);

// A window's own editing query: named "Query", its updates cached and written through the
// window's update statements, registered with the child component, and a data source "DS"
// over it, owned by the window, that starts no edit by itself and whose buttons follow the
// state from the first add on, not only after a first save. Returns the data source.
TQVDataSource* AttachOwnQuery(QWidget* form, TQVChild* child, TQVQuery* query, TUpdateSQL* updateSQL);
