#include "framework/ErrorMsgUnit.h"

#include "framework/QVFun.h"
#include "framework/QVPlaceWidget.h"
#include "platform/filedialog/FileDialogs.h"
#include "platform/files/FileRoutines.h"

#include <QDir>
#include <QFileDialog>
#include <QFont>
#include <QFrame>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>

TErrorMsgForm::TErrorMsgForm(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("ErrorMsgForm"));
    setWindowTitle(QStringLiteral("信息显示窗口"));
    resize(605, 369);
    Panel1 = PlaceWidget<QFrame>(this, "Panel1", rect());
    Panel1->setFrameShape(QFrame::NoFrame);
    Memo1 = PlaceWidget<QPlainTextEdit>(Panel1, "Memo1", QRect(0, 0, 605, 321));
    Memo1->setReadOnly(true);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont font(QStringLiteral("宋体"));
    font.setPixelSize(13);
    Memo1->setFont(font);
    Button_Save = PlaceWidget<QPushButton>(Panel1, "Button_Save", QRect(213, 336, 75, 25));
    Button_Save->setText(QStringLiteral("保存"));
    Button_Save->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));
    Button_Close = PlaceWidget<QPushButton>(Panel1, "Button_Close", QRect(317, 336, 75, 25));
    Button_Close->setText(QStringLiteral("关闭"));
    // Enter in the list is the reader's, never a press of the save button as a dialog's default.
    for (QPushButton* button : {Button_Save, Button_Close})
        button->setAutoDefault(false);
    SaveDialog = new QFileDialog(this);
    SaveDialog->setObjectName(QStringLiteral("SaveDialog"));
    SaveDialog->setAcceptMode(QFileDialog::AcceptSave);
    SaveDialog->setNameFilter(QStringLiteral("txt (*.txt)"));
    // The user's files, not the folder the program happened to be started from.
    SaveDialog->setDirectory(QDir::homePath());
    // The program's own dialog, the same on every desktop; a typed name gets no extension.
    PrepareFileDialog(*SaveDialog);
    connect(Button_Save, &QPushButton::clicked, this, &TErrorMsgForm::Button_SaveClick);
    connect(Button_Close, &QPushButton::clicked, this, &TErrorMsgForm::Button_CloseClick);
}

void TErrorMsgForm::resizeEvent(QResizeEvent* event) {
    Panel1->setGeometry(rect());
    Memo1->setGeometry(0, 0, width(), 321);
    QDialog::resizeEvent(event);
}

void TErrorMsgForm::Button_SaveClick() {
    SaveDialog->selectFile(QString());
    if (SaveDialog->exec() != QDialog::Accepted || SaveDialog->selectedFiles().isEmpty())
        return;
    QByteArray text = Memo1->toPlainText().toUtf8();
    if (!text.isEmpty())
        text += '\n';
    // Whole or not at all, in place of an earlier file of that name; a file the disk refuses is
    // said with its reason.
    QString reason;
    if (!WriteOutputFileWhole(
            SaveDialog->selectedFiles().first(),
            [&text](QIODevice& file) {
                file.write(text);
                return true;
            },
            &reason))
        ShowPromptFor(this, QStringLiteral("信息没有保存\r\n") + reason);
}

void TErrorMsgForm::Button_CloseClick() {
    close();
}
