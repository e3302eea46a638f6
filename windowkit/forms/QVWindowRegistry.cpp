/*
 * Keeps three tables, from names to window factories, commands and linked-window openers, so that
 * callers can reach a window or step by name alone. Subsystems fill the tables first; a later
 * look-up that finds nothing answers null or false instead of failing. The tables are separate, so
 * one name may stand in each of them. Nothing is locked, so registering and looking up belong on
 * one thread.
 */
#include "windowkit/forms/QVWindowRegistry.h"

#include <QHash>

namespace QVWindowRegistry {

namespace {

QHash<QString, WindowFactory>& windows() {
    // Built on first use, so a registration finds its table at any point of the start-up.
    static QHash<QString, WindowFactory> factories;
    return factories;
}

QHash<QString, Command>& commands() {
    static QHash<QString, Command> registered;
    return registered;
}

QHash<QString, LinkedWindow>& linked() {
    static QHash<QString, LinkedWindow> registered;
    return registered;
}

} // namespace

void RegisterWindow(const QString& formName, WindowFactory factory) {
    // An empty function is not stored, so a name found in the table can be called; calling an
    // empty std::function throws.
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

void RegisterLinkedWindow(const QString& name, LinkedWindow open) {
    if (open)
        linked().insert(name, std::move(open));
    else
        linked().remove(name);
}

bool HasWindow(const QString& formName) {
    return windows().contains(formName);
}

bool HasCommand(const QString& name) {
    return commands().contains(name);
}

bool HasLinkedWindow(const QString& name) {
    return linked().contains(name);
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
    return true;
}

bool OpenLinkedWindow(const QString& name, const TLinkRequest& request, QWidget* opener) {
    const auto found = linked().constFind(name);
    if (found == linked().constEnd())
        return false;
    // Copied as in RunCommand, since the entry could be replaced or removed while the window is
    // open.
    const LinkedWindow open = *found;
    open(request, opener);
    return true;
}

// Afterwards the three Has functions answer false until something is registered again.
void Clear() {
    windows().clear();
    commands().clear();
    linked().clear();
}

} // namespace QVWindowRegistry
