#pragma once

#include "framework/QVDialog.h"
#include "framework/QVGlobal.h"
#include "framework/QVTypes.h"
#include "windowkit/find/QVFindCondition.h"

#include <functional>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class TQVComboBox;
class TQVComboEdit;
class TQVEdit;

// What the two find windows share: the field box, the operator box, the value editors that
// the chosen field's find type code shows, the window state the codes use, and the checks
// that turn the boxes into one condition. The windows place these parts in their own panels
// and add their own buttons.
class TQVFindBaseForm : public TQVDialog {
    Q_OBJECT

public:
    QFrame* Panel1 = nullptr;
    QFrame* Panel2 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label5 = nullptr;
    QLabel* Label6 = nullptr;
    TQVComboBox* ComboBox1 = nullptr; // the field box
    TQVComboBox* ComboBox2 = nullptr; // the operator box
    TQVEdit* TextEdit = nullptr;
    TQVEdit* YearEdit = nullptr;
    TQVEdit* MonthEdit = nullptr;
    TQVComboEdit* DateEdit = nullptr; // the value box, with its button
    TQVComboBox* ComboBox3 = nullptr; // the list box
    QPushButton* SureButton = nullptr;
    QPushButton* AllDataButton = nullptr;
    QPushButton* CloseButton = nullptr;

    // --- window state
    bool AllData = false;
    TSqlType SqlType = urStandard;
    TFieldsDataArray FieldsData; // shared with the owner
    TFindConnectNamearray ConnectNames;
    QString CurrentFieldName;
    QString CurrentFieldCaption;
    QString CurrentFindType;
    QString PopupID;
    QString PopupValue;
    bool NeedRefill = true;

    // Run whenever the field box changes (the component's field change).
    std::function<void()> OnFieldChange;

    TFindWindow Window() const { return m_window; }

    // Rebuilds the field and operator boxes when they are marked for it.
    void RefillBoxes();
    // The show step: the boxes rebuilt when marked, the field box focused.
    void FormShow();
    // Sets up the value editor of the chosen field; Value receives the column of an "S" field.
    void FieldChange(QString& value);
    // Keeps the typed value clean (no blanks around it, nothing before the last semicolon).
    void TextEditChange();
    // Empties the texts of the value editors.
    void ClearValueTexts();

protected:
    TQVFindBaseForm(TFindWindow window, const QSize& clientSize);

    // The condition the boxes describe. A failed check shows its prompt and focuses its
    // control; an accepted "BF" template changes the operator box.
    TFindCondition BuildCondition();

    // The window sees every key before its controls (installed once all controls exist).
    void InstallKeyPreview();
    // True when the window used the key. control: the window's control the key was typed in.
    virtual bool FormKeyDown(QWidget* control, QKeyEvent* event) = 0;
    // Moves the focus along the tab order, past hidden and disabled controls.
    void MoveFocus(bool forward);
    // Runs the value button's handler when Enter is pressed in the visible value box.
    bool DateEditKeyDown(QKeyEvent* event);

    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showEditor(TFindEditor editor);
    void removeLike();
    void fixEqual();
    void setValueColor(TFindValueColor color);
    QWidget* controlOf(TFindControl control) const;
    QWidget* ownControl(QObject* watched) const;

    TFindWindow m_window;
};
