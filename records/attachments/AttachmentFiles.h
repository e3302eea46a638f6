#pragma once

#include <QString>

class TDatabase;
struct TAttachmentProfile;

// The content files of the attachments: one folder for every owner kind, one file per row,
// named by the row's record identifier.
namespace AttachmentFiles {

// The data folder's DataFile.
QString Folder();
QString ContentFile(const QString& recordId);

// A record identifier for a new row: the prefix and the time to the second, moved on until no
// attachment table of any owner kind holds it and no file of the folder bears its name, so that
// two kinds that share a prefix never name one content file.
QString NewRecordId(const TDatabase& database, const QString& prefix);

// The next order number among the owner's rows: one more than the highest, 1 for the first.
int NextOrder(const TDatabase& database, const TAttachmentProfile& profile, const QString& ownerKey);

// The texts that differ between documents and pictures.
struct Texts {
    QString ReplaceHead;
    QString ReplaceTail;
    QString NothingChosen;
    QString StoreFailed;
    QString Missing;
    QString Exported;
    QString CopyFailed;
    QString ListExportFailed;
    QString EditorExportFailed;
    QString Browse;
    QString Export;
};
const Texts& TextsOf(const TAttachmentProfile& profile);

} // namespace AttachmentFiles
