#include "staff/DeptFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "platform/db/TQuery.h"
#include "platform/print/TListReport.h"
#include "platform/sheet/TSheetReader.h"
#include "reports/listpreview/OwnPrintForm.h"
#include "tests/staff/DeptFixture.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/PreviewedReport.h"
#include "tests/support/TestInput.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QPointer>
#include <QPrintPreviewWidget>
#include <QPrinterInfo>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QUrl>
#include <memory>

// The department list on paper, in its two forms: outline numbers or a running number column,
// each level indented, from the school or from one department; its pages of 35 ruled rows
// read back from the PDF file, and its spreadsheet export.

using namespace DeptFixture;
using namespace TestInput;

namespace {

using Rows = QList<QStringList>;

// Level-1 departments after the fixture's three, numbered from 4 to last.
void addFirstLevel(const TestDatabase& db, int last) {
    db.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 4 UNION ALL SELECT i + 1 FROM n WHERE i < %1) "
                           "INSERT INTO SYS_COMPANY_TABLE (COMPANY_ID, PRIOR_ID, COMPANY_NAME, ORDER_ID) "
                           "SELECT printf('%03d', i), 'G001', printf('部门%02d', i), i FROM n")
                .arg(last));
}

} // namespace

class TestDeptPrint : public QObject, public SchoolTest {
    Q_OBJECT

    QPointer<TDeptForm> m_form;
    QTemporaryDir m_dir;
    DesktopStub m_desktop;
    // The report the window handed its last preview.
    PreviewedReport m_previewed;

    // The window opened on the node, its print command answered with the choice: the preview
    // it opens, or null.
    TPrevForm* print(const QString& key, int choice) {
        m_form = new TDeptForm(m_main.get());
        m_form->QVChild->ShowChild(1);
        if (!QTest::qWaitForWindowActive(m_form))
            qWarning("the window did not become active");
        if (key == QLatin1String("G001"))
            m_form->QVTreeView->setCurrentItem(m_form->QVTreeView->topLevelItem(0));
        else
            select(m_form->QVTreeView, key);
        whenChoice(choice);
        press(m_form, Qt::Key_F11);
        if (!GPrevForm || !QTest::qWaitForWindowExposed(GPrevForm))
            return nullptr;
        return GPrevForm;
    }

private Q_SLOTS:
    void init() {
        m_previewed.reset();
        openSchool();
        m_desktop.opened.clear();
    }
    void cleanup() {
        delete GPrevForm.data();
        delete m_form.data();
        closeSchool();
    }

    // Both forms of the nested tree, from the school and from a department: outline numbers
    // per sibling group or a running number, two blanks more on each level.
    void bothForms_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("choice");
        QTest::addColumn<Rows>("rows");
        QTest::newRow("outline numbers from the school")
            << "G001" << 1
            << Rows{{"1.教务处", "010-1001"}, {"  1.语文组", "010-1011"}, {"    1.初一语文", ""},
                    {"      1.备课一组", ""}, {"  2.数学组", "010-1012"}, {"2.总务处", "010-1002"},
                    {"3.政教处", "010-1003"}};
        QTest::newRow("running numbers from the school")
            << "G001" << 2
            << Rows{{"1", "教务处", "010-1001"}, {"2", "  语文组", "010-1011"}, {"3", "    初一语文", ""},
                    {"4", "      备课一组", ""}, {"5", "  数学组", "010-1012"}, {"6", "总务处", "010-1002"},
                    {"7", "政教处", "010-1003"}};
        QTest::newRow("outline numbers from a department") << "001" << 1
                                                           << Rows{{"教务处", "010-1001"},
                                                                   {"  1.语文组", "010-1011"},
                                                                   {"    1.初一语文", ""},
                                                                   {"      1.备课一组", ""},
                                                                   {"  2.数学组", "010-1012"}};
        QTest::newRow("running numbers from a department") << "001" << 2
                                                           << Rows{{"1", "教务处", "010-1001"},
                                                                   {"2", "  语文组", "010-1011"},
                                                                   {"3", "    初一语文", ""},
                                                                   {"4", "      备课一组", ""},
                                                                   {"5", "  数学组", "010-1012"}};
        QTest::newRow("a department at the bottom") << "001001001001" << 1 << Rows{{"备课一组", ""}};
    }
    void bothForms() {
        QFETCH(QString, key);
        QFETCH(int, choice);
        QFETCH(Rows, rows);
        MessageRecorder messages;
        TPrevForm* preview = print(key, choice);
        QVERIFY(preview);
        QCOMPARE(messages.texts(), QStringList());
        const TListReport* report = m_previewed.get();
        QCOMPARE(report->Rows(), rows);
        QCOMPARE(report->Title, QStringLiteral("公司部门资料"));
        QCOMPARE(report->Subtitle, QStringLiteral("第一中学"));
        QStringList heads;
        for (const TListColumn& column : report->Columns)
            heads << column.Caption;
        QCOMPARE(heads,
                 choice == 1 ? QStringList({"名称", "联系电话"}) : QStringList({"序号", "名称", "联系电话"}));
        QCOMPARE(preview->ExcelID, choice == 2);
        QTRY_COMPARE(preview->sbarPrint->currentMessage(), QStringLiteral("总共1页,第1页"));
        // The rows the export reads are the printed ones; no row reached the table.
        QCOMPARE(m_form->QyPrint->RecordCount(), rows.size());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_COMPANY_TABLE"), 8);
    }

    // With twelve siblings the numbers one to nine take a blank after the point, so that the
    // names line up with those of ten to twelve.
    void numbersLineUp() {
        addFirstLevel(*m_db, 12);
        TPrevForm* preview = print("G001", 1);
        QVERIFY(preview);
        QStringList names;
        for (const QStringList& row : m_previewed->Rows())
            names << row.first();
        QCOMPARE(names.mid(0, 2), (QStringList{"1. 教务处", "  1.语文组"}));
        QVERIFY(names.contains("9. 部门09"));
        QCOMPARE(names.mid(names.size() - 3), (QStringList{"10.部门10", "11.部门11", "12.部门12"}));
    }

    // An empty tree: the running numbers refuse, the outline form previews one empty page.
    void emptyTree_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<bool>("previewed");
        QTest::newRow("running numbers") << 2 << QStringList{"没有数据，不能打印"} << false;
        QTest::newRow("outline numbers") << 1 << QStringList() << true;
    }
    void emptyTree() {
        QFETCH(int, choice);
        QFETCH(QStringList, messages);
        QFETCH(bool, previewed);
        m_db->exec("DELETE FROM SYS_COMPANY_TABLE WHERE COMPANY_ID <> 'G001'");
        MessageRecorder recorder;
        TPrevForm* preview = print("G001", choice);
        QCOMPARE(recorder.texts(), messages);
        QCOMPARE(preview != nullptr, previewed);
        if (preview) {
            QCOMPARE(m_previewed->RowCount(), 0);
            QCOMPARE(m_previewed->PageCount(), 1);
        }
    }

    // 36 rows: 35 on the first page, the last one on the second, which is ruled to the end;
    // the pages read back from the PDF file the preview writes where no printer is installed.
    void pageBreakOnPaper() {
        if (!QPrinterInfo::availablePrinters().isEmpty())
            QSKIP("a printer is installed here: the pages would go to it");
        addFirstLevel(*m_db, 32);
        TPrevForm* preview = print("G001", 2);
        QVERIFY(preview);
        QCOMPARE(m_previewed->RowCount(), 36);
        QTRY_COMPARE(preview->sbarPrint->currentMessage(), QStringLiteral("总共2页,第1页"));
        QVERIFY(QTest::qWaitForWindowActive(preview));
        const QString file = m_dir.filePath(QStringLiteral("departments.pdf"));
        MessageRecorder messages;
        ChooseFileWhenAsked(file);
        QTest::keyClick(preview->OwnQRPre, Qt::Key_F11);
        QCOMPARE(messages.texts(), QStringList());
        const QStringList pages = PdfPages(file);
        QCOMPARE(pages.size(), 2);
        for (int p = 0; p < 2; ++p) {
            for (const char* expected :
                 {"公司部门资料", "第一中学", "序号", "名称", "联系电话", "共2页", "打印日期:2026-03-02"})
                QVERIFY2(pages.at(p).contains(QString::fromUtf8(expected)), expected);
            QVERIFY(pages.at(p).contains(QStringLiteral("第%1页").arg(p + 1)));
        }
        QVERIFY(pages.at(0).contains(QStringLiteral("备课一组")));
        QVERIFY(pages.at(0).contains(QStringLiteral("部门31")));
        QVERIFY(!pages.at(0).contains(QStringLiteral("部门32")));
        QVERIFY(pages.at(1).contains(QStringLiteral("部门32")));
        QVERIFY(pages.at(1).contains(QStringLiteral("36")));
    }

    // A long name four levels down keeps every character in the print and in the export.
    void longNamesExportWhole() {
        const QString longName = QStringLiteral("高中一年级第一学期语文备课组第一小组");
        m_db->exec("UPDATE SYS_COMPANY_TABLE SET COMPANY_NAME = '" + longName +
                   "' WHERE COMPANY_ID = '001001001001'");
        TPrevForm* preview = print("G001", 1);
        QVERIFY(preview);
        QCOMPARE(m_previewed->Rows().at(3).first(), QStringLiteral("      1.") + longName);
        const QString file = m_dir.filePath(QStringLiteral("公司部门资料.xlsx"));
        MessageRecorder messages;
        ChooseFileWhenAsked(file);
        preview->Button_Excel->click();
        QCOMPARE(messages.texts(), QStringList());
        QString error;
        const auto reader = TSheetReader::Open(file, error);
        QVERIFY2(reader, qPrintable(error));
        QCOMPARE(reader->Headings(), (QStringList{"部门名称", "电话", "备注"}));
        QCOMPARE(reader->RowCount(), 7);
        QStringList row;
        QVERIFY(reader->NextRow(row));
        QCOMPARE(row, (QStringList{"1.教务处", "010-1001", "主楼"}));
        for (int i = 0; i < 3; ++i)
            QVERIFY(reader->NextRow(row));
        // The export trims its values: the indent goes, the whole name stays.
        QCOMPARE(row.first(), QStringLiteral("1.") + longName);
        QCOMPARE(m_desktop.opened, QList<QUrl>{QUrl::fromLocalFile(file)});
    }

    // A school row that names itself as its parent (a damaged table) is not walked for ever:
    // the list holds the departments once, without the school.
    void aSchoolUnderItselfIsNotWalkedAgain() {
        m_db->exec("UPDATE SYS_COMPANY_TABLE SET PRIOR_ID = 'G001' WHERE COMPANY_ID = 'G001'");
        TPrevForm* preview = print("G001", 2);
        QVERIFY(preview);
        QCOMPARE(m_previewed->RowCount(), 7);
        QCOMPARE(m_previewed->Rows().first().at(1), QStringLiteral("教务处"));
    }
};

QV_TEST_QVAPP_MAIN(TestDeptPrint)

#include "tst_deptprint.moc"
