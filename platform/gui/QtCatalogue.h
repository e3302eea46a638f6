#pragma once

// Qt's own parts (standard buttons, file, colour, font and print dialogs, calendars, the kinds of
// file) speak Chinese whatever the session's locale is: the Chinese locale by default and Qt's
// Chinese catalogue. Needs the application object, which owns the catalogue.
void InstallQtCatalogue();
