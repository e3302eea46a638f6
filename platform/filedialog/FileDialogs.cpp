#include "platform/filedialog/FileDialogs.h"

#include "platform/filedialog/TFileListModel.h"

#include <QFileDialog>
#include <QStringList>

namespace {

QString chooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption, const QString& path,
                   const QString& filter) {
    QFileDialog dialog(parent, caption, path, filter);
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

} // namespace

void PrepareFileDialog(QFileDialog& dialog) {
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setProxyModel(new TFileListModel(&dialog));
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
    return chooseFile(parent, QFileDialog::AcceptOpen, caption, path, filter);
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
    return chooseFile(parent, QFileDialog::AcceptSave, caption, path, filter);
}
