#include "app/ShellWindows.h"

#include "app/PasswordChangeUnit.h"
#include "app/UserFormUnit.h"
#include "windowkit/forms/QVWindowNames.h"
#include "windowkit/forms/QVWindowRegistry.h"

void RegisterShellWindows() {
    QVWindowRegistry::RegisterWindow(QVWindowNames::UserForm,
                                     [](QWidget* owner) -> QWidget* { return new TUserForm(owner); });
    QVWindowRegistry::RegisterWindow(QVWindowNames::PasswordChangeForm, [](QWidget* owner) -> QWidget* {
        return new TPasswordChangeForm(owner);
    });
}
