#pragma once

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;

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
// Commands are modal steps of the menu written apart from the shell.
// A command runs its whole step, messages included; the main menu runs only its own guards
// (rights, administrators, open child windows) before it.
namespace QVWindowRegistry {

using WindowFactory = std::function<QWidget*(QWidget* owner)>;
using Command = std::function<void()>;

// Registering a name again replaces its factory or command; an empty one removes it.
void RegisterWindow(const QString& formName, WindowFactory factory);
void RegisterCommand(const QString& name, Command command);

bool HasWindow(const QString& formName);
bool HasCommand(const QString& name);

// The new window, or null when nothing is registered under the name.
QWidget* CreateWindow(const QString& formName, QWidget* owner);
// False when nothing is registered under the name.
bool RunCommand(const QString& name);

// Removes every registration (tests).
void Clear();

} // namespace QVWindowRegistry
