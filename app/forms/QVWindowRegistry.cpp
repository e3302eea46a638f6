/*
 * Keeps two separate tables, windows and commands, so one name may stand in both. Registration
 * fills them, and CreateWindow and RunCommand look names up and call what they find. Nothing here
 * locks.
 */
#include "app/forms/QVWindowRegistry.h"

#include <QHash>

namespace QVWindowRegistry {

namespace {

// Built on first use, so a registration can't come before its table exists.
QHash<QString, WindowFactory>& windows() {
    static QHash<QString, WindowFactory> factories;
    return factories;
}

QHash<QString, Command>& commands() {
    static QHash<QString, Command> registered;
    return registered;
}

} // namespace

void RegisterWindow(const QString& formName, WindowFactory factory) {
    // Empty functions are never stored, so CreateWindow and RunCommand can call whatever they find
    // without testing it.
    if (factory)
        windows().insert(formName, std::move(factory));
    else
        windows().remove(formName);
}

void RegisterCommand(const QString& name, Command command) {
    if (command)
        commands().insert(name, std::move(command));
    else
        commands().remove(name);
}

bool HasWindow(const QString& formName) {
    return windows().contains(formName);
}

bool HasCommand(const QString& name) {
    return commands().contains(name);
}

QWidget* CreateWindow(const QString& formName, QWidget* owner) {
    const auto found = windows().constFind(formName);
    return found == windows().constEnd() ? nullptr : (*found)(owner);
}

bool RunCommand(const QString& name) {
    const auto found = commands().constFind(name);
    if (found == commands().constEnd())
        return false;
    // A copy: the command may register or remove commands while it runs.
    const Command command = *found;
    command();
    // True means that the command was found and has returned, not that its step succeeded.
    return true;
}

void Clear() {
    windows().clear();
    commands().clear();
}

} // namespace QVWindowRegistry
