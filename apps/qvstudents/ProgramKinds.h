#pragma once

// Registers the kinds of record of every member the program links, each through its own
// Register…Kinds function: what hangs on a record, for the deletes, the purges and the start-up
// recovery. The tests' fixtures register them too.
void RegisterProgramKinds();
