#pragma once

#include <QString>

// The names under which the subsystems register their windows and commands with the window
// registry, and under which the main menu reaches them. A window's name is its form's
// component name, as the main window lists the open windows.
namespace QVWindowNames {

// --- windows
inline const QString StudentsForm = QStringLiteral("StudentsForm");
inline const QString StudentsSubjectSumForm = QStringLiteral("StudentsSubjectSumForm");
inline const QString DeptForm = QStringLiteral("DeptForm");
inline const QString EmployeeForm = QStringLiteral("EmployeeForm");
inline const QString UserForm = QStringLiteral("UserForm");
inline const QString PasswordChangeForm = QStringLiteral("PasswordChangeForm");
inline const QString DeleteDataForm = QStringLiteral("DeleteDataForm");

// --- linked windows: opened by a list window about its current row
inline const QString StudentsSubjectForm = QStringLiteral("SelectStudentsSubjectForm");
inline const QString StudentsEmployeeForm = QStringLiteral("SelectStudentsEmployeeForm");

// --- commands: modal steps of the main menu written apart from the shell
inline const QString BackupDatabase = QStringLiteral("BackupDatabase");
inline const QString RestoreDatabase = QStringLiteral("RestoreDatabase");
// Runs once the user has said Yes to the start-up question "是否备份数据".
inline const QString StartupBackup = QStringLiteral("StartupBackup");
inline const QString DataRebuild = QStringLiteral("DataRebuild");

} // namespace QVWindowNames
