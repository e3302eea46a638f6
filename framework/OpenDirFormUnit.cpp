#include "framework/OpenDirFormUnit.h"

#include "framework/QVFun.h"
#include "framework/QVModalResult.h"
#include "framework/QVPlaceWidget.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStorageInfo>
#include <QStyle>
#include <QToolButton>

namespace {

constexpr int PathRole = Qt::UserRole;

} // namespace

TDirOpenForm::TDirOpenForm(QWidget* parent)
    : TQVDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("DirOpenForm"));
    setWindowTitle(QStringLiteral("选择要保存的目录"));
    setFixedSize(430, 222);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(12);
    setFont(font);

    Label1 = PlaceWidget<QLabel>(this, "Label1", QRect(10, 7, 60, 14));
    Label1->setText(QStringLiteral("目录搜寻"));
    DriveComboBox1 = PlaceWidget<QComboBox>(this, "DriveComboBox1", QRect(98, 3, 145, 20));
    QFont driveFont = font;
    driveFont.setPixelSize(14);
    DriveComboBox1->setFont(driveFont);
    SpeedButton1 = PlaceWidget<QToolButton>(this, "SpeedButton1", QRect(265, 3, 26, 20));
    SpeedButton1->setIcon(style()->standardIcon(QStyle::SP_FileDialogToParent));
    SpeedButton1->setAutoRaise(true);
    DirectoryListBox1 = PlaceWidget<QListWidget>(this, "DirectoryListBox1", QRect(8, 28, 412, 138));
    Label2 = PlaceWidget<QLabel>(this, "Label2", QRect(8, 176, 50, 14));
    Label2->setText(QStringLiteral("目录名称"));
    // The name box also takes a typed path (absolute, from the listed folder, or from "~").
    Edit1 = PlaceWidget<QLineEdit>(this, "Edit1", QRect(61, 174, 276, 20));
    button_ok = PlaceWidget<QPushButton>(this, "button_ok", QRect(349, 174, 62, 20));
    button_ok->setText(QStringLiteral("确定"));
    button_close = PlaceWidget<QPushButton>(this, "button_close", QRect(349, 195, 62, 20));
    button_close->setText(QStringLiteral("取消"));
    // Enter on a folder of the list opens it and chooses nothing; Enter in the name box chooses
    // what it holds. Neither presses a button as a dialog's default.
    for (QPushButton* button : {button_ok, button_close})
        button->setAutoDefault(false);

    fillDrives();
    // Where the user's files are, never the folder the program happened to be started from.
    SetDirectory(QDir::homePath());

    connect(DriveComboBox1, qOverload<int>(&QComboBox::activated), this, &TDirOpenForm::driveChosen);
    connect(DirectoryListBox1, &QListWidget::itemClicked, this, &TDirOpenForm::DirectoryListBox1Click);
    connect(DirectoryListBox1, &QListWidget::itemActivated, this, [this](QListWidgetItem* item) {
        SetDirectory(item->data(PathRole).toString());
        DirectoryListBox1Change();
    });
    connect(SpeedButton1, &QToolButton::clicked, this, &TDirOpenForm::SpeedButton1Click);
    connect(button_ok, &QPushButton::clicked, this, &TDirOpenForm::button_okClick);
    connect(Edit1, &QLineEdit::returnPressed, this, &TDirOpenForm::button_okClick);
    connect(button_close, &QPushButton::clicked, this, &TDirOpenForm::button_closeClick);
}

// The drives of this system: the roots of its mounted volumes.
void TDirOpenForm::fillDrives() {
    QStringList roots;
    for (const QFileInfo& drive : QDir::drives())
        roots << drive.absoluteFilePath();
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes())
        if (volume.isValid() && volume.isReady() && !roots.contains(volume.rootPath()))
            roots << volume.rootPath();
    roots.sort();
    DriveComboBox1->addItems(roots);
}

void TDirOpenForm::driveChosen(int index) {
    SetDirectory(DriveComboBox1->itemText(index));
    DirectoryListBox1Change();
}

void TDirOpenForm::SetDirectory(const QString& path) {
    QDir dir(path);
    m_directory = dir.absolutePath();
    DirectoryListBox1->clear();
    QStringList chain;
    for (QDir up(m_directory);;) {
        chain.prepend(up.absolutePath());
        if (up.isRoot() || !up.cdUp())
            break;
    }
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirIcon);
    QListWidgetItem* current = nullptr;
    for (int depth = 0; depth < chain.size(); ++depth) {
        const QString name = depth == 0 ? chain[depth] : QFileInfo(chain[depth]).fileName();
        auto* item =
            new QListWidgetItem(open, QString(depth * 2, QLatin1Char(' ')) + name, DirectoryListBox1);
        item->setData(PathRole, chain[depth]);
        current = item;
    }
    const QStringList subfolders =
        dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& sub : subfolders) {
        auto* item =
            new QListWidgetItem(closed, QString(chain.size() * 2, QLatin1Char(' ')) + sub, DirectoryListBox1);
        item->setData(PathRole, dir.absoluteFilePath(sub));
    }
    DirectoryListBox1->setCurrentItem(current);
    const int drive = DriveComboBox1->findText(chain.value(0));
    if (drive >= 0)
        DriveComboBox1->setCurrentIndex(drive);
}

QString TDirOpenForm::selectedPath() const {
    const QListWidgetItem* item = DirectoryListBox1->currentItem();
    return item ? item->data(PathRole).toString() : QString();
}

void TDirOpenForm::FormShow() {
    Edit1->setText(selectedPath());
}

void TDirOpenForm::DirectoryListBox1Change() {
    Edit1->setText(selectedPath());
}

void TDirOpenForm::DirectoryListBox1Click() {
    Edit1->setText(selectedPath());
}

void TDirOpenForm::SpeedButton1Click() {
    DirectoryListBox1->setCurrentRow(qMax(0, DirectoryListBox1->currentRow() - 1));
    Edit1->setText(selectedPath());
}

QString TDirOpenForm::typedPath() const {
    QString path = Edit1->text().trimmed();
    if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
        path = QDir::homePath() + path.mid(1);
    return path.isEmpty() ? path : QDir::cleanPath(QDir(m_directory).absoluteFilePath(path));
}

void TDirOpenForm::button_okClick() {
    if (Edit1->text().trimmed().isEmpty()) {
        ShowPrompt(QStringLiteral("必须选择一个目录"));
        return;
    }
    const QString path = typedPath();
    if (!QFileInfo(path).isDir()) {
        ShowPrompt(QStringLiteral("目录不存在: ") + Edit1->text().trimmed());
        return;
    }
    Edit1->setText(path);
    done(mrOk);
}

void TDirOpenForm::button_closeClick() {
    done(mrCancel);
}
