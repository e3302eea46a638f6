/*
 * Drives the folder chooser as a user would and checks which path comes back. Execute() is where
 * the user works with the form, so each test arranges its clicks and keys beforehand, through
 * WhenModal or a zero timer, and judges the result after Execute() returns. All tests share one
 * temporary tree holding 备份/2007 and other, with HOME pointing at its root and the current
 * directory set to other. Refusals are read from MessageRecorder, and every scripted session ends
 * by confirming or closing the form so that Execute() can return.
 */
#include "framework/OpenDirDialogUnit.h"
#include "framework/OpenDirFormUnit.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using TestInput::click;

// The folder chooser as the backup command uses it: the user walks into a folder and confirms.
class TestOpenDirDialog : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Names are compared after trimming, so spaces around a listed name do not matter. The result
    // is nullptr when no row matches, which callers check before they use the item.
    static QListWidgetItem* entry(QListWidget* list, const QString& name) {
        for (int i = 0; i < list->count(); ++i)
            if (list->item(i)->text().trimmed() == name)
                return list->item(i);
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        QDir(m_dir.path()).mkpath("备份/2007");
        QDir(m_dir.path()).mkpath("other");
        // The chooser starts in the user's home folder, not in the folder the program was
        // started from.
        qputenv("HOME", QFile::encodeName(m_dir.path()));
        // The current directory is deliberately not the home folder. A chooser that started here
        // would find no 备份 in its list, since other is empty.
        QDir::setCurrent(QDir(m_dir.path()).absoluteFilePath("other"));
    }

    void userWalksIntoAFolderAndConfirms_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("caption");
        QTest::newRow("open") << int(TDialogType::Open) << "选择要保存的目录";
        QTest::newRow("save") << int(TDialogType::Save) << "选择要存放的目录";
    }
    void userWalksIntoAFolderAndConfirms() {
        QFETCH(int, type);
        QFETCH(QString, caption);
        TOpenDirDialog dialog;
        dialog.DialogType = TDialogType(type);
        QString shownCaption, shownPath;
        WhenModal<TDirOpenForm>([&](TDirOpenForm* form) {
            shownCaption = form->windowTitle();
            QListWidget* list = form->DirectoryListBox1;
            QListWidgetItem* backup = entry(list, "备份");
            if (!backup)
                QFAIL("the working folder's sub-folder is not listed");
            // Opening a folder (Enter on it) lists its sub-folders under it.
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(backup).center());
            QTest::keyClick(list, Qt::Key_Return);
            // The key opens the folder and chooses nothing: the chooser stays for the next step.
            if (!form->isVisible())
                QFAIL("Enter on a folder closed the chooser");
            // This can only be looked up now: 2007 enters the list when Enter opens 备份.
            QListWidgetItem* year = entry(list, "2007");
            if (!year)
                QFAIL("the opened folder does not list its sub-folder");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(year).center());
            shownPath = form->Edit1->text();
            click(form->button_ok);
        });
        QVERIFY(dialog.Execute());
        QCOMPARE(shownCaption, caption);
        QCOMPARE(shownPath, QDir(m_dir.path()).absoluteFilePath("备份/2007"));
        // The edit box shows the path without a closing slash, while GetDirectory() adds one.
        QCOMPARE(dialog.GetDirectory(), shownPath + "/");
    }

    // A path typed into the name box is the choice, confirmed by the button or by Enter in the
    // box; one that is no folder is refused.
    void typedPath_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chosen"); // empty: refused
        QTest::addColumn<bool>("enter");
        QTest::newRow("absolute") << QDir(m_dir.path()).absoluteFilePath("other") << "other" << false;
        QTest::newRow("from the listed folder") << "备份/2007"
                                                << "备份/2007" << false;
        QTest::newRow("from the listed folder, Enter") << "备份/2007"
                                                       << "备份/2007" << true;
        QTest::newRow("from home") << "~/备份"
                                   << "备份" << false;
        // 备份 exists but 1999 does not, so a path is refused even when only its last part is
        // missing.
        QTest::newRow("no such folder") << "备份/1999"
                                        << "" << false;
        QTest::newRow("no such folder, Enter") << "备份/1999"
                                               << "" << true;
    }
    void typedPath() {
        QFETCH(QString, typed);
        QFETCH(QString, chosen);
        QFETCH(bool, enter);
        MessageRecorder messages;
        TOpenDirDialog dialog;
        TDirOpenForm* form = dialog.Form();
        bool refusedAndOpen = false;
        // The timer fires once Execute() runs its event loop. The lambda may capture locals by
        // reference because they outlive that call.
        QTimer::singleShot(0, [&] {
            form->Edit1->setFocus();
            form->Edit1->selectAll();
            form->Edit1->setText(typed);
            if (enter)
                QTest::keyClick(form->Edit1, Qt::Key_Return);
            else
                click(form->button_ok);
            // A refused path leaves the form open. It has to be closed here, or Execute() would go
            // on waiting for the user.
            if (form->isVisible()) {
                refusedAndOpen = true;
                click(form->button_close);
            }
        });
        const bool accepted = dialog.Execute();
        if (chosen.isEmpty()) {
            QVERIFY(!accepted);
            QVERIFY(refusedAndOpen);
            // The message repeats the path as it was typed, not the absolute path it stands for.
            QCOMPARE(messages.texts(), QStringList{"目录不存在: " + typed});
        } else {
            QVERIFY(accepted);
            QCOMPARE(dialog.GetDirectory(), QDir(m_dir.path()).absoluteFilePath(chosen) + "/");
        }
    }

    void stepBackAndCancel() {
        TOpenDirDialog dialog;
        TDirOpenForm* form = dialog.Form();
        // The folder set before Execute() is the one the form opens on, as the comparison with
        // before shows.
        form->SetDirectory(QDir(m_dir.path()).absoluteFilePath("备份"));
        QString before, after;
        WhenModal<TDirOpenForm>([&](TDirOpenForm*) {
            before = form->Edit1->text();
            // One step back goes from 备份 to its parent, the root of the temporary tree.
            click(form->SpeedButton1);
            after = form->Edit1->text();
            click(form->button_close);
        });
        QVERIFY(!dialog.Execute());
        QCOMPARE(before, QDir(m_dir.path()).absoluteFilePath("备份"));
        QCOMPARE(after, QDir(m_dir.path()).absolutePath());
    }

    void rootKeepsItsSlashAndAnEmptyPathIsRefused() {
        MessageRecorder messages;
        TOpenDirDialog dialog;
        TDirOpenForm* form = dialog.Form();
        form->SetDirectory("/");
        form->DirectoryListBox1Click();
        // Other folders gain a closing slash, but the root already is one and must not become
        // "//".
        QCOMPARE(dialog.GetDirectory(), QString("/"));
        WhenModal<TDirOpenForm>([&](TDirOpenForm*) {
            // Row -1 means no current row, so the click handler has no folder to take and OK must
            // be refused.
            form->DirectoryListBox1->setCurrentRow(-1);
            form->DirectoryListBox1Click();
            click(form->button_ok);
            const bool stayed = form->isVisible();
            click(form->button_close);
            // Checked only after the form is closed, because a failing QVERIFY returns from the
            // lambda at once and would leave the form open.
            QVERIFY(stayed);
        });
        QVERIFY(!dialog.Execute());
        QCOMPARE(messages.texts(), QStringList{"必须选择一个目录"});
    }
};

QV_TEST_MAIN(TestOpenDirDialog)
#include "tst_opendirdialog.moc"
