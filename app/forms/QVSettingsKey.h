#pragma once

#include <QSettings>
#include <memory>

// The program's settings key, SOFTWARE\QVSOFTWARE of the original desktop: string values kept
// between runs in the settings store of the organisation "QVSOFTWARE". Null when the store can
// be neither opened nor created.
std::unique_ptr<QSettings> OpenSettingsKey();
