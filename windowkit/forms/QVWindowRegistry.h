#pragma once

#include "framework/QVTypes.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TDataSet;

// How the main window reaches windows and commands that live in libraries above the shell (the
// students, scores and staff windows) or that are written apart from it: each registers a
// factory or a command under a fixed name before the main window is created, and the main menu
// enables only the commands whose window or command is registered.
//
// The names are the constants of QVWindowNames; a window's name is its form's component name,
// as the main menu registers the open windows. Each subsystem registers its windows and
// commands in one Register…Windows function, which the program calls from main.
// A factory creates the window with the main window as its owner (a QWidget parent with the
// Qt::Window flag), its per-form child component named "QVChild" attached, not yet shown; the
// main menu checks the rights before it calls the factory, and then shows and registers the
// window. A window that the rest of the program reaches through a global (the students list,
// the staff register) stores itself there in its factory.
//
// Linked windows are the windows a list window opens about its current row when they belong to
// a later subsystem (the students list's scores and class teachers): the opener hands them a
// TLinkRequest, never an include of their header. Registered like the main menu's windows,
// in the subsystem's Register…Windows function; the opener's button works only while the name
// is registered.
//
// Commands are modal steps of the menu written apart from the shell.
// A command runs its whole step, messages included; the main menu runs only its own guards
// (rights, administrators, open child windows) before it.

// What a list window hands a linked window: its dataset (the current row is the record the
// window is about), the rights the window works with, the print fields of the window's
// printouts, and the opener's look-up datasets by the field they serve ("CLASS_NAME": the
// classes).
struct TLinkRequest {
    TDataSet* MasterDataSet = nullptr;
    TRights Rights;
    TPrintFieldsArray PrintFields;
    QHash<QString, TDataSet*> LookupDataSets;
};

namespace QVWindowRegistry {

// Creates the linked window, hands it the request, shows it modally over the opener and frees it.
using LinkedWindow = std::function<void(const TLinkRequest& request, QWidget* opener)>;
using WindowFactory = std::function<QWidget*(QWidget* owner)>;
using Command = std::function<void()>;

// Registering a name again replaces its factory or command; an empty one removes it.
void RegisterWindow(const QString& formName, WindowFactory factory);
void RegisterCommand(const QString& name, Command command);
void RegisterLinkedWindow(const QString& name, LinkedWindow open);

bool HasWindow(const QString& formName);
bool HasCommand(const QString& name);
bool HasLinkedWindow(const QString& name);

// The new window, or null when nothing is registered under the name.
QWidget* CreateWindow(const QString& formName, QWidget* owner);
// False when nothing is registered under the name.
bool RunCommand(const QString& name);
// False, opening nothing, when nothing is registered under the name.
bool OpenLinkedWindow(const QString& name, const TLinkRequest& request, QWidget* opener);

// Removes every registration (tests).
void Clear();

} // namespace QVWindowRegistry
