#include "records/attachments/AttachmentBrowse.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/SelectReportFormUnit.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/filedialog/FileDialogs.h"
#include "platform/files/FileRoutines.h"
#include "platform/shell/TShellOpen.h"
#include "records/attachments/AttachmentFiles.h"
#include "records/attachments/AttachmentProfile.h"
#include "windowkit/forms/ShowPictureFormUnit.h"

#include <QFile>
#include <QFileDialog>
#include <QRadioButton>

namespace AttachmentFiles {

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
    const QString title = rows.IsEmpty() ? QString() : rows.FieldByName(profile.TitleColumn())->AsString();
    if (title.isEmpty()) {
        if (profile.Pictures)
            ShowPrompt(QStringLiteral("没有保存的图片"));
        return;
    }
    bool browse = true;
    if (ask) {
        TSelectReportForm choice(DialogOwner(saveDialog.parentWidget()));
        choice.setWindowTitle(QStringLiteral("操作选择窗口"));
        // Documents offer the export first, pictures the view.
        choice.RadioButton1->setText(profile.Pictures ? texts.Browse : texts.Export);
        choice.RadioButton2->setText(profile.Pictures ? texts.Export : texts.Browse);
        choice.RadioButton3->hide();
        if (choice.exec() != mrOk)
            return;
        browse = choice.RadioButton1->isChecked() == profile.Pictures;
    }
    const QString content = ContentFile(rows.FieldByName(profile.IdColumn())->AsString());
    if (!browse) {
        saveDialog.setNameFilters({});
        if (!ExecFileDialog(saveDialog, title))
            return;
        const QString chosen = saveDialog.selectedFiles().constFirst();
        if (copyOut(texts, content, title, chosen, exportFailure))
            ShowPrompt(texts.Exported + chosen);
        return;
    }
    // The viewer gets a copy under the stored title, so that it knows the kind of file.
    const QString copy = GetTempDir() + title;
    if (!copyOut(texts, content, title, copy, texts.CopyFailed))
        return;
    if (profile.Pictures)
        ShowPictureFile(QStringLiteral("图片显示窗口"), copy, title);
    else
        TShellOpen::Current().Open(copy);
}

} // namespace AttachmentFiles
