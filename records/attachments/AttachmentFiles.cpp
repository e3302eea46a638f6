#include "records/attachments/AttachmentFiles.h"

#include "framework/QVClock.h"
#include "framework/QVGlobal.h"
#include "platform/db/TDatabase.h"
#include "records/attachments/AttachmentProfile.h"

#include <QFile>
#include <QSqlQuery>

namespace AttachmentFiles {

QString Folder() {
    return GDataPath + QStringLiteral("/DataFile");
}

QString ContentFile(const QString& recordId) {
    return Folder() + QLatin1Char('/') + recordId;
}

QString NewRecordId(const TDatabase& database, const QString& prefix) {
    for (;;) {
        const QString id = NewTimeId(prefix);
        bool taken = QFile::exists(ContentFile(id));
        for (const TAttachmentTable& table : AllAttachmentTables()) {
            if (taken)
                break;
            QSqlQuery found = database.exec(
                QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?").arg(table.Table, table.IdColumn), {id});
            taken = found.next() && found.value(0).toInt() > 0;
        }
        if (!taken)
            return id;
    }
}

int NextOrder(const TDatabase& database, const TAttachmentProfile& profile, const QString& ownerKey) {
    QSqlQuery found = database.exec(QStringLiteral("SELECT MAX(%1) FROM %2 WHERE %3 = ?")
                                        .arg(profile.OrderColumn(), profile.Table, profile.OwnerKey),
                                    {ownerKey});
    return (found.next() ? found.value(0).toInt() : 0) + 1;
}

const Texts& TextsOf(const TAttachmentProfile& profile) {
    static const Texts documents{
        .ReplaceHead = QStringLiteral("以前保存的电子文档"),
        .ReplaceTail = QStringLiteral("将被新选的电子文档替换，是否继续"),
        .NothingChosen = QStringLiteral("必须选择要保存的电子文档"),
        .StoreFailed = QStringLiteral("电子文档保存过程发生错误"),
        .Missing = QStringLiteral("电子文档不存在"),
        .Exported = QStringLiteral("电子文档成功导出到："),
        .CopyFailed = QStringLiteral("电子文档复制错误"),
        .ListExportFailed = QStringLiteral("电子文档复制错误"),
        .EditorExportFailed = QStringLiteral("电子文档导出错误"),
        .Browse = QStringLiteral("浏览电子文档"),
        .Export = QStringLiteral("导出电子文档")};
    static const Texts pictures{
        .ReplaceHead = QStringLiteral("以前保存的图片文件"),
        .ReplaceTail = QStringLiteral("将被新选的图片文件替换，是否继续"),
        .NothingChosen = QStringLiteral("必须选择要保存的图片文件"),
        .StoreFailed = QStringLiteral("图片文件保存过程发生错误"),
        .Missing = QStringLiteral("图片文件不存在"),
        .Exported = QStringLiteral("图片文件成功导出到："),
        .CopyFailed = QStringLiteral("图片文件复制错误"),
        .ListExportFailed = QStringLiteral("图片文件复制错误"),
        .EditorExportFailed = QStringLiteral("图片文件复制错误"),
        .Browse = QStringLiteral("浏览图片"),
        .Export = QStringLiteral("导出图片")};
    return profile.Pictures ? pictures : documents;
}

} // namespace AttachmentFiles
