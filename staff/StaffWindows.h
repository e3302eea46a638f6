#pragma once

// Registers the windows of the staff and their departments with the main menu.
void RegisterStaffWindows();
