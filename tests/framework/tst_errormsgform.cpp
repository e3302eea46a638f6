#include "framework/ErrorMsgUnit.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QAbstractButton>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

using TestInput::click;

// The message list as the repair and the import show it: lines to read and to save.
class TestErrorMsgForm : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void savedUnderATypedNameWithoutExtension() {
        QTemporaryDir dir;
        TErrorMsgForm form;
        form.Memo1->appendPlainText("QV_STUDENTS_TABLE 修复完成");
        form.Memo1->appendPlainText("SYS_USER_TABLE 无法修复");
        form.show();
        QVERIFY(form.Memo1->isReadOnly());
        const QString target = dir.filePath("修复结果");
        WhenModal<QFileDialog>([&](QFileDialog* dialog) {
            QLineEdit* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            QVERIFY(name);
            name->setText(target);
            QTest::keyClick(name, Qt::Key_Return);
        });
        click(form.Button_Save);
        QFile saved(target);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromUtf8(saved.readAll()),
                 QString("QV_STUDENTS_TABLE 修复完成\nSYS_USER_TABLE 无法修复\n"));
        QVERIFY(!QFile::exists(target + ".txt"));
        click(form.Button_Close);
        QVERIFY(!form.isVisible());
    }

    // Enter in the list is the reader's key: it saves nothing and asks for no file.
    void enterInTheListAsksForNoFile() {
        TErrorMsgForm form;
        form.Memo1->appendPlainText("学生资料:钱二 出生日期不正确");
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        form.Memo1->setFocus();
        DialogRefuser refuser;
        QTest::keyClick(form.Memo1, Qt::Key_Return);
        QCOMPARE(refuser.captions(), QStringList());
        QVERIFY(form.isVisible());
    }

    // The save dialog starts in the home folder, never in the folder the program started in.
    void saveStartsAtHome() {
        QTemporaryDir home;
        const QByteArray before = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(home.path()));
        TErrorMsgForm form;
        qputenv("HOME", before);
        QCOMPARE(form.SaveDialog->directory().absolutePath(), QDir(home.path()).absolutePath());
    }

    // A list the disk refuses is said with the file and the reason, and an earlier file of that
    // name is left as it was, with nothing cut off beside it.
    void refusedSaveKeepsTheEarlierFile() {
        QTemporaryDir dir;
        const QString target = dir.filePath("修复结果.txt");
        QFile earlier(target);
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier");
        earlier.close();
        TErrorMsgForm form;
        form.Memo1->appendPlainText("QV_STUDENTS_TABLE 修复完成");
        form.show();
        ChooseFileWhenAsked(target);
        // The file dialog asks before it names an earlier file.
        WhenModal<QMessageBox>([](QMessageBox* replace) { replace->button(QMessageBox::Yes)->click(); });
        MessageRecorder messages;
        {
            const FileSizeLimit noRoom(0);
            click(form.Button_Save);
        }
        QCOMPARE(messages.texts(),
                 QStringList{"信息没有保存\r\n不能写入 " + target + "：文件超过了系统允许的大小"});
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"修复结果.txt"});
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("earlier"));
    }

    void cancelledSaveWritesNothing() {
        QTemporaryDir dir;
        TErrorMsgForm form;
        form.Memo1->appendPlainText("一行");
        form.SaveDialog->setDirectory(dir.path());
        WhenModal<QFileDialog>([](QFileDialog* dialog) { dialog->reject(); });
        click(form.Button_Save);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList());
    }
};

QV_TEST_MAIN(TestErrorMsgForm)
#include "tst_errormsgform.moc"
