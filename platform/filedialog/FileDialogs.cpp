/*
 * Sets up and runs Qt's file dialogs in two ways. The choosers build a dialog for one question,
 * prepare it and drop it on return, while a window's own dialog is prepared once and run through
 * ExecFileDialog. Both end in run, but only ExecFileDialog reads and updates the remembered
 * folder.
 */
#include "platform/filedialog/FileDialogs.h"

#include "platform/desktop/QtDialog.h"
#include "platform/filedialog/TFileListColumns.h"
#include "platform/filedialog/TFileListModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStringList>
#include <QTreeView>

namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

// True when the user chose a file.
bool run(QFileDialog& dialog) {
    // Acceptance with nothing selected counts as a cancel, so after true a caller may take
    // constFirst() of the selection.
    const bool chosen = dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty();
    // A path typed into the name box leaves the completer's list open after the dialog.
    for (QCompleter* completer : dialog.findChildren<QCompleter*>()) {
        if (completer->popup())
            completer->popup()->hide();
    }
    return chosen;
}

QString chooseFile(QWidget* parent, QFileDialog::AcceptMode mode, const QString& caption, const QString& path,
                   const QString& filter, const QString& suffix = QString()) {
    QFileDialog dialog(parent, caption, path, filter);
    PrepareFileDialog(dialog);
    dialog.setAcceptMode(mode);
    dialog.setDefaultSuffix(suffix);
    dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    return run(dialog) ? dialog.selectedFiles().constFirst() : QString();
}

} // namespace

void PrepareFileDialog(QFileDialog& dialog) {
    PrepareQtDialog(dialog);
    // The dialog owns both the model and the column fitter, so neither is deleted here; a second
    // call would add another pair.
    auto* list = new TFileListModel(&dialog);
    dialog.setProxyModel(list);
    if (auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView")))
        new TFileListColumns(dialog, *view, *list);
}

bool ExecFileDialog(QFileDialog& dialog, const QString& fileName) {
    const QString& last = lastFolder();
    // The remembered folder may have been removed since, hence the isDir test before the fall back
    // to home.
    dialog.setDirectory(!last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath());
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (!run(dialog))
        return false;
    // Reached only after a choice, so a cancel keeps the earlier folder: choosing /a/b/c.txt makes
    // the next dialog start in /a/b.
    lastFolder() = QFileInfo(dialog.selectedFiles().constFirst()).absolutePath();
    return true;
}

QString ChooseOpenFile(QWidget* parent, const QString& caption, const QString& path, const QString& filter) {
    return chooseFile(parent, QFileDialog::AcceptOpen, caption, path, filter);
}

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& path, const QString& filter,
                       const QString& suffix) {
    return chooseFile(parent, QFileDialog::AcceptSave, caption, path, filter, suffix);
}

QString PictureFileFilter() {
    return QStringLiteral("BMP JPG JPEG (*.BMP *.JPG *.JPEG *.bmp *.jpg *.jpeg)");
}
