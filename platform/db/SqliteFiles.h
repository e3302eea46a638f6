#pragma once

#include <QString>

// SQLite's files as the program sees them. SQLite says "full" alike when the database's disk
// refuses a write and when its temporary files (a pack, an index build, a large sort) find the
// temporary folder full; the program tells the two apart by watching which file was refused.

// Puts the watch in place before any connection opens: every connection of the process then
// keeps its temporary files in the program's temporary folder (QDir::tempPath(), as it is when
// the file is made), and a write refused as full is noted with the folder it was refused in.
// Idempotent; the database's connections call it before they open.
void WatchSqliteFiles();

// The last write this thread's SQLite calls had refused as full, taken once.
struct SqliteFullFolder {
    QString Folder;         // the folder of the file refused; empty: none noted
    bool Temporary = false; // a temporary file of SQLite's, not the database or its journal
};
SqliteFullFolder TakeSqliteFullFolder();
