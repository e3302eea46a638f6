#pragma once

// Registers the shell's own windows with the window registry: the users window UserForm and
// the password change window PasswordChangeForm.
void RegisterShellWindows();
