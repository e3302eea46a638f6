#pragma once

// Registers the windows and commands of every subsystem the program links, each through its
// own Register…Windows function, before the main window is created.
void RegisterProgramWindows();
