#pragma once

#include <QString>

// The data module: the program's one database connection, "REVOdoridovEdazEzuz" on the alias
// "QVStudentsLink". Creating it holds the folder the alias names for the rest of the run and
// checks that it holds a database. Without an alias the user is told how to install one and the
// start-up ends (GDataBaseMissing); a registered folder that holds no database the program can
// open ends it with the folder and the reason. The main window's creation connects the database.
class TDM {
public:
    // Runs DataModuleCreate.
    TDM();

    QString AliasName;
    QString DatabaseName;

    // The alias check: the repair hint and GDataBaseMissing when the alias is not registered.
    // Throws Exception, naming the folder or its database file and the system's reason, when the
    // registered folder is missing, cannot be entered or holds no database file.
    void DataModuleCreate();

    // The two-point repair hint shown when the alias is missing.
    static QString RepairHint();
};
