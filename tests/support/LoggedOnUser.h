#pragma once

#include <QString>

// A user logged on for the life of the fixture: the windows read who works them (number, name,
// administrator or not, the input method the user chose) from the program's user globals, and
// a test that set them by hand would leave its user to the next. Restores the globals as they
// were when it is destroyed.
class LoggedOnUser {
public:
    explicit LoggedOnUser(const QString& id, const QString& name = QString(), bool administrator = false,
                          const QString& imeName = QString());
    ~LoggedOnUser();
    LoggedOnUser(const LoggedOnUser&) = delete;
    LoggedOnUser& operator=(const LoggedOnUser&) = delete;

private:
    QString m_oldId;
    QString m_oldName;
    bool m_oldAdministrator;
    QString m_oldImeName;
};
