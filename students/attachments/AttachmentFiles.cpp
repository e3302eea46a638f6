/*
 * Manages the content files behind the attachment rows: they lie in one folder and are named by
 * the record id alone, while the row keeps the title. NewRecordId and NextOrder supply the key and
 * the position of a new row. BrowseOrExport takes the current row of a dataset, asks for the
 * action if wanted, and lets copyOut copy the content either to a chosen place or to a temporary
 * file that is then opened. TextsOf picks the wording for documents or pictures.
 */
#include "students/attachments/AttachmentFiles.h"

#include "app/forms/ShowPictureFormUnit.h"
#include "framework/QVClock.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/SelectReportFormUnit.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "students/attachments/AttachmentProfile.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileDialog>
#include <QRadioButton>
#include <QSqlQuery>
#include <QUrl>

namespace AttachmentFiles {

QString Folder() {
    return GDataPath + QStringLiteral("/DataFile");
}

QString ContentFile(const QString& recordId) {
    return Folder() + QLatin1Char('/') + recordId;
}

// Draws ids until one is free both on disk and in the listed attachment tables. The tables share
// one folder, so an id already used in another table, or by a leftover file, would put two records
// on the same content file.
QString NewRecordId(const TDatabase& database, const QString& prefix) {
    for (;;) {
        const QString id = NewTimeId(prefix);
        bool taken = QFile::exists(ContentFile(id));
        for (const TAttachmentTable& table : AllAttachmentTables()) {
            if (taken)
                break;
            // Table and column names cannot be bound as parameters, so they are formatted in from
            // the fixed list; the id itself is bound.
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
    // MAX over no rows gives NULL, which toInt reads as 0, so an owner's first attachment gets 1.
    // Orders 1, 2 and 5 give 6: gaps are not refilled.
    return (found.next() ? found.value(0).toInt() : 0) + 1;
}

// Both sets are function statics, so callers may keep the returned reference.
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

namespace {

QString quoted(const QString& title) {
    return QLatin1Char('"') + title + QLatin1Char('"');
}

// Copies the content file to the destination, overwriting it; false with the message shown
// when the content file is missing or the copy fails.
bool copyOut(const Texts& texts, const QString& content, const QString& title, const QString& destination,
             const QString& failure) {
    if (!QFile::exists(content)) {
        ShowPrompt(quoted(title) + texts.Missing);
        return false;
    }
    if (!ReplaceFile(content, destination)) {
        ShowPrompt(failure);
        return false;
    }
    return true;
}

} // namespace

void BrowseOrExport(const TAttachmentProfile& profile, TDataSet& rows, bool ask, QFileDialog& saveDialog,
                    const QString& exportFailure) {
    const Texts& texts = TextsOf(profile);
    // An empty title marks a row without a stored file, and an empty dataset is treated the same
    // way without reading a field.
    const QString title = rows.IsEmpty() ? QString() : rows.FieldByName(profile.TitleColumn())->AsString();
    if (title.isEmpty()) {
        if (profile.Pictures)
            ShowPrompt(QStringLiteral("没有保存的图片"));
        return;
    }
    bool browse = true;
    if (ask) {
        TSelectReportForm choice;
        choice.setWindowTitle(QStringLiteral("操作选择窗口"));
        // Documents offer the export first, pictures the view.
        choice.RadioButton1->setText(profile.Pictures ? texts.Browse : texts.Export);
        choice.RadioButton2->setText(profile.Pictures ? texts.Export : texts.Browse);
        choice.RadioButton3->hide();
        if (choice.exec() != mrOk)
            return;
        // The first button means viewing for pictures but exporting for documents, hence the
        // comparison. For a document, the first button gives true == false, an export; the second
        // gives false == false, a view.
        browse = choice.RadioButton1->isChecked() == profile.Pictures;
    }
    const QString content = ContentFile(rows.FieldByName(profile.IdColumn())->AsString());
    if (!browse) {
        // The dialog is the caller's and can be used again, so earlier name filters are dropped
        // before the title is proposed as the file name.
        saveDialog.setNameFilters({});
        saveDialog.selectFile(title);
        if (saveDialog.exec() != QDialog::Accepted || saveDialog.selectedFiles().isEmpty())
            return;
        const QString chosen = saveDialog.selectedFiles().constFirst();
        if (copyOut(texts, content, title, chosen, exportFailure))
            ShowPrompt(texts.Exported + chosen);
        return;
    }
    // The viewer gets a copy under the stored title, so that it knows the kind of file.
    const QString copy = GetTempDir() + title;
    // The caller's exportFailure text is for exports; a failed copy for viewing reports CopyFailed
    // instead.
    if (!copyOut(texts, content, title, copy, texts.CopyFailed))
        return;
    if (profile.Pictures)
        ShowPictureFile(QStringLiteral("图片显示窗口"), copy, title);
    else
        QDesktopServices::openUrl(QUrl::fromLocalFile(copy));
}

} // namespace AttachmentFiles
