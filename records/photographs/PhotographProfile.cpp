#include "records/photographs/PhotographProfile.h"

#include "framework/QVGlobal.h"
#include "records/attachments/AttachmentFiles.h"

QString PhotographFolder(const TPhotographProfile& profile) {
    return profile.Folder == TPhotographFolder::Attachments ? AttachmentFiles::Folder() : GDataBasePath;
}

QString PhotographFile(const TPhotographProfile& profile, const QString& key) {
    return PhotographFolder(profile) + QLatin1Char('/') + key;
}
