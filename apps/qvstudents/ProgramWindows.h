#pragma once

// Registers the windows and commands of every subsystem the program links, each through its
// own Register…Windows function, and their kinds of record, before the main window is created
// (and before the start-up recovery, which walks the kinds).
void RegisterProgramWindows();
