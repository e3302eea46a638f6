#pragma once

#include "tests/support/TestDatabase.h"

// The installation the program's windows work on: a TestDatabase with the kinds of record of
// every member registered, as the program registers them at its start, so that the deletes, the
// purges, the attachments and the start-up recovery walk the program's own tables.
class ProgramDatabase : public TestDatabase {
public:
    ProgramDatabase();
};
