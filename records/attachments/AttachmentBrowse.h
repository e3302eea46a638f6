#pragma once

#include <QString>

class QFileDialog;
class TDataSet;
struct TAttachmentProfile;

namespace AttachmentFiles {

// Shows or exports the current row's content file, asking which when `ask` is set (without
// asking it shows). `exportFailure` is the message of a failed export copy.
void BrowseOrExport(const TAttachmentProfile& profile, TDataSet& rows, bool ask, QFileDialog& saveDialog,
                    const QString& exportFailure);

} // namespace AttachmentFiles
