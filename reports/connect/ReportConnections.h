#pragma once

// Connects the parts of the report engine that sit in separate libraries: the template
// chooser and the engine's preview open the template designer, and the designer previews and
// prints the template being designed through the engine and the program's one printer.
void RegisterReportConnections();
