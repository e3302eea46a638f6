#pragma once

#include <QSettings>
#include <memory>

// The program's settings key: string values (under the names the windows give them) kept
// between runs in the settings store of the organisation "QVSOFTWARE", an ini file in the
// user's configuration folder. Null when the store can be neither opened nor created.
std::unique_ptr<QSettings> OpenSettingsKey();
