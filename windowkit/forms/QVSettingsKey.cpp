/*
 * Opens the per-user ini store and hands the caller sole ownership of it.
 */
#include "windowkit/forms/QVSettingsKey.h"

std::unique_ptr<QSettings> OpenSettingsKey() {
    auto key = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                           QStringLiteral("QVSOFTWARE"), QStringLiteral("QVSOFTWARE"));
    // A store that can be read but not written counts as unavailable too.
    if (!key->isWritable())
        return nullptr;
    return key;
}
