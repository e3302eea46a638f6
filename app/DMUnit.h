#pragma once

#include <QString>

// The data module: the program's one database connection, "REVOdoridovEdazEzuz" on the alias
// "QVStudentsLink". Creating it holds the folder the alias names for the rest of the run and
// checks that it holds a database; without it the user is told how to repair the installation
// and the start-up ends (GDataBaseMissing). The main window's creation connects the database.
class TDM {
public:
    // Runs DataModuleCreate.
    TDM();

    QString AliasName;
    QString DatabaseName;

    // The alias check: the repair hint and GDataBaseMissing when the alias is missing.
    void DataModuleCreate();

    // The two-point repair hint shown when the alias is missing.
    static QString RepairHint();
};
