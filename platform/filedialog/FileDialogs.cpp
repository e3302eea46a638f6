#include "platform/filedialog/FileDialogs.h"

#include "platform/desktop/QtDialog.h"
#include "platform/filedialog/TFileListModel.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QHeaderView>
#include <QStringList>
#include <QTimer>
#include <QTreeView>

namespace {

QString& lastFolder() {
    static QString folder;
    return folder;
}

// True when the user chose a file.
bool run(QFileDialog& dialog) {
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

// Qt makes the size, kind and date columns as wide as short English texts ("128.88 GB"), which
// cuts the Chinese ones. Each widens to its widest text whenever the list changes, once the
// changes of one pass are in; a column the user widened further stays so.
void fitColumnsToTexts(QFileDialog& dialog, const TFileListModel& list) {
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    if (!view)
        return;
    auto* refit = new QTimer(view);
    refit->setSingleShot(true);
    refit->setInterval(0);
    QObject::connect(refit, &QTimer::timeout, view, [view] {
        QHeaderView* header = view->header();
        const QAbstractItemView* items = view;
        for (int column = 1; column < header->count(); ++column) {
            const int widest = qMax(items->sizeHintForColumn(column), header->sectionSizeHint(column));
            if (widest > header->sectionSize(column))
                header->resizeSection(column, widest);
        }
    });
    const auto later = [refit] { refit->start(); };
    QObject::connect(&list, &QAbstractItemModel::rowsInserted, refit, later);
    QObject::connect(&list, &QAbstractItemModel::dataChanged, refit, later);
    QObject::connect(&list, &QAbstractItemModel::layoutChanged, refit, later);
    QObject::connect(&list, &QAbstractItemModel::modelReset, refit, later);
    // A folder read before shows its rows without a change of the list.
    if (const auto* files = qobject_cast<const QFileSystemModel*>(list.sourceModel()))
        QObject::connect(files, &QFileSystemModel::rootPathChanged, refit, later);
}

} // namespace

void PrepareFileDialog(QFileDialog& dialog) {
    PrepareQtDialog(dialog);
    auto* list = new TFileListModel(&dialog);
    dialog.setProxyModel(list);
    fitColumnsToTexts(dialog, *list);
}

bool ExecFileDialog(QFileDialog& dialog, const QString& fileName) {
    const QString& last = lastFolder();
    dialog.setDirectory(!last.isEmpty() && QFileInfo(last).isDir() ? last : QDir::homePath());
    if (!fileName.isEmpty())
        dialog.selectFile(fileName);
    if (!run(dialog))
        return false;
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
