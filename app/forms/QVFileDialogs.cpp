/*
 * Runs file dialogs around one remembered folder, shared by all callers and kept in memory only,
 * so it starts empty in each run.
 */
#include "app/forms/QVFileDialogs.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

} // namespace

bool ExecFileDialog(QFileDialog& dialog, const QString& fileName) {
    const QString& last = lastFolder();
    // Falls back to the home folder on the first use, and when the remembered folder has since
    // been removed.
    dialog.setDirectory(!last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath());
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // A path typed into the name box leaves the completer's list open after the dialog.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (completer->popup())
            completer->popup()->hide();
    }
    // A cancelled dialog leaves the remembered folder as it was.
    if (chosen)
        lastFolder() = QFileInfo(dialog.selectedFiles().constFirst()).absolutePath();
    return chosen;
}

QString PictureFileFilter() {
    return QStringLiteral("BMP JPG JPEG (*.BMP *.JPG *.JPEG *.bmp *.jpg *.jpeg)");
}
