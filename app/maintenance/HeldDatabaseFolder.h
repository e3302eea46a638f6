#pragma once

// Whether the database folder is still the one the program opened and locked at its start. When
// its path has come to name another folder or none (a link switched to another school's folder,
// the folder renamed and another installed in its place), the office is told so and false is
// returned: the command that asked works on nothing by that path. What the backup, the restore
// and the repair ask before they touch the folder's files.
bool DatabaseFolderStillHeld();
