// The score statistics: the two statements on a small school, the columns a year's sheet gives,
// and the window as the user meets it (the start-up questions, the modes, the find, the tree).
#include "framework/QVApplication.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "reports/export/ChooserExport.h"
#include "reports/register/SelectPrintTableFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "scores/StudentsSubjectSumFormUnit.h"
#include "scores/StudentsSubjectSumQueries.h"
#include "scores/layout/SelectStudentsSubjectFieldFormUnit.h"
#include "scores/layout/SetStudentsSubjectFieldFormUnit.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/scores/ScoresFixture.h"
#include "tests/support/DesktopStub.h"
#include "tests/support/FindAnswer.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/PdfText.h"
#include "tests/support/TemplatePrint.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "tests/support/XlsxCells.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QV3DLABELUnit.h"
#include "windowkit/forms/QVAppFun.h"

#include <QFrame>
#include <QImage>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QToolButton>
#include <QTreeWidgetItem>

using namespace ScoresFixture;

Q_DECLARE_METATYPE(QList<TCatalogueRow>)

namespace {

// The column texts of a dataset's rows, "|"-joined per row.
QStringList rows(const TDataSet& dataSet, const QStringList& columns) {
    QStringList lines;
    for (int row = 0; row < dataSet.RecordCount(); ++row) {
        QStringList cells;
        for (const QString& column : columns)
            cells << dataSet.RowText(row, dataSet.FieldByName(column));
        lines << cells.join(QLatin1Char('|'));
    }
    return lines;
}

// The scores the fixture's records hold: 语文 and 数学.
const QStringList TwoScores{QStringLiteral("SUBJECT_NUMBER_FIELD1"), QStringLiteral("SUBJECT_NUMBER_FIELD2")};

QStringList visibleCaptions(const TFieldsDataArray& fields) {
    QStringList captions;
    for (const TFieldsData& field : fields)
        if (!field.FieldName.isEmpty() && field.Visible)
            captions << field.Caption;
    return captions;
}

QStringList names(const TPrintFieldsArray& fields) {
    QStringList list;
    for (const TPrintFields& field : fields)
        list << field.FieldName;
    return list;
}

} // namespace

class TestStudentsSubjectSum : public QObject, ScoresWindowTest {
    Q_OBJECT

    // Beside the fixture's school: a second grade of 2026 with a class of the same name "一班",
    // and scores of the first term (李四 without a 数学 score) and of 王五 in 2027.
    void addScores() {
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001002', '001', '二年级', 2), ('001002001', '001002', '一班', 1)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '00004', '赵六', '001002001', 'E4')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, "
                   "SUBJECT_NUMBER_FIELD1, SUBJECT_NUMBER_FIELD2, SUBJECT_NUMBER_SUM_FIELD) VALUES "
                   "('S1', 'E1', '第一学期', 90, 80, 170), ('S2', 'E2', '第一学期', 70, NULL, 70), "
                   "('S3', 'E3', '第一学期', 60, 60, 120), ('S4', 'E4', '第一学期', 50, 40, 90), "
                   "('S5', 'E1', '第二学期', 95, 85, 180)");
    }

    void select(const QString& key) {
        TQVTreeView* tree = m_sum->Tree();
        for (int length = 3; length < key.size(); length += 3)
            if (QTreeWidgetItem* parent = tree->FindNodeByKey(key.left(length)))
                parent->setExpanded(true);
        QTreeWidgetItem* node = tree->FindNodeByKey(key);
        QVERIFY2(node, qPrintable(key));
        tree->setCurrentItem(node);
    }

    int count(const QString& sql) const { return m_db->count(sql); }

private Q_SLOTS:
    void init() {
        openSchool();
        addScores();
    }
    void cleanup() {
        closeSchool();
        TSelectPrintTableForm::Exporter = nullptr;
    }

    // A class node gives that class only; a grade or a year all its classes; the root nothing.
    // The averages leave an empty score out, and keep two classes of one name apart; their total
    // is the sum of the averages shown (李四's missed 数学 leaves 语文 80, 数学 80, 总分 160, where
    // the stored totals, in which the blank counted 0, average 120).
    void statements_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<QStringList>("detail");
        QTest::addColumn<QStringList>("averages");
        QTest::newRow("class") << "001001001"
                               << QStringList{"张三|第一学期", "李四|第一学期", "张三|第二学期"}
                               << QStringList{"一班|001001001|第一学期|80|80|160",
                                              "一班|001001001|第二学期|95|85|180"};
        QTest::newRow("grade") << "001001" << QStringList{"张三|第一学期", "李四|第一学期", "张三|第二学期"}
                               << QStringList{"一班|001001001|第一学期|80|80|160",
                                              "一班|001001001|第二学期|95|85|180"};
        QTest::newRow("year") << "001"
                              << QStringList{"张三|第一学期", "李四|第一学期", "赵六|第一学期",
                                             "张三|第二学期"}
                              << QStringList{"一班|001002001|第一学期|50|40|90",
                                             "一班|001001001|第一学期|80|80|160",
                                             "一班|001001001|第二学期|95|85|180"};
        QTest::newRow("other year") << "002" << QStringList{"王五|第一学期"}
                                    << QStringList{"三班|002001001|第一学期|60|60|120"};
        QTest::newRow("root") << "" << QStringList{} << QStringList{};
    }
    void statements() {
        QFETCH(QString, node);
        QFETCH(QStringList, detail);
        QFETCH(QStringList, averages);
        const bool root = node.isEmpty();
        const QString condition =
            root ? SubjectSumRootCondition()
                 : YearClassCodeCondition(node, int(node.size() / 3), QStringLiteral("B"));
        // The root's tables hold rows here, which the root must still not show.
        m_db->exec("INSERT INTO QV_SHOW_STUDENTS_TABLE (STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) "
                   "VALUES ('00001', '张三', '001001001', 'E1')");
        TQuery query;
        query.SetSQLText(SubjectSumDetailSQL(root, QString(), condition) +
                         QStringLiteral(" ORDER BY A.SUBJECT_YEAR_FIELD,B.STUDENTS_ID"));
        query.Open();
        QCOMPARE(rows(query, {"STUDENTS_NAME", "SUBJECT_YEAR_FIELD"}), detail);
        query.Close();
        query.SetSQLText(SubjectSumAverageSQL(root, QString(), condition, TwoScores) +
                         SubjectSumDefaultOrder(TSubjectSumMode::Averages));
        query.Open();
        QStringList sorted =
            rows(query, {"CLASS_NAME", "YEAR_CLASS_ID", "SUBJECT_YEAR_FIELD", "SUBJECT_NUMBER_FIELD1",
                         "SUBJECT_NUMBER_FIELD2", "SUBJECT_NUMBER_SUM_FIELD"});
        QCOMPARE(sorted, averages);
    }

    // A find condition narrows both statements, with its text bound by the find's quoting.
    void findNarrowsBothStatements() {
        const QString condition = YearClassCodeCondition(QStringLiteral("001"), 1, QStringLiteral("B"));
        const QString find =
            QStringLiteral("(A.SUBJECT_NUMBER_FIELD1 >= 70 and B.STUDENTS_NAME <> 'O''Brien')");
        TQuery query;
        query.SetSQLText(SubjectSumDetailSQL(false, find, condition) +
                         SubjectSumDefaultOrder(TSubjectSumMode::Detail));
        query.Open();
        QCOMPARE(rows(query, {"STUDENTS_NAME", "SUBJECT_NUMBER_SUM_FIELD"}),
                 QStringList({"李四|70", "张三|170", "张三|180"}));
        query.Close();
        query.SetSQLText(SubjectSumAverageSQL(false, find, condition, TwoScores) +
                         SubjectSumDefaultOrder(TSubjectSumMode::Averages));
        query.Open();
        QCOMPARE(rows(query, {"YEAR_CLASS_ID", "SUBJECT_YEAR_FIELD", "SUBJECT_NUMBER_FIELD1"}),
                 QStringList({"001001001|第一学期|80", "001001001|第二学期|95"}));
    }

    // The columns of both grids, their print fields and sort choices from a year's sheet.
    void columnsFollowTheSheet_data() {
        QTest::addColumn<QList<TCatalogueRow>>("sheet");
        QTest::addColumn<QString>("nameCaption");
        QTest::addColumn<QStringList>("detail");
        QTest::addColumn<QStringList>("averages");
        QTest::addColumn<QStringList>("averageSort");
        QTest::addColumn<QStringList>("defaultOrder");
        const QList<TCatalogueRow> primary =
            DefaultSubjectCatalogue(true, TSubjectCatalogueUser::ScoreStatistics);
        QTest::newRow("primary default")
            << primary << "姓名"
            << QStringList{"班级",   "学号", "姓名",     "学期",     "语文",     "数学",    "英语",
                           "思品",   "科学", "音乐",     "体育",     "美术",     "微机",    "备注",
                           "平均分", "总分", "建档人员", "建档日期", "修改人员", "修改日期"}
            << QStringList{"班级", "学期", "语文", "数学", "英语", "思品",
                           "科学", "音乐", "体育", "美术", "微机", "总分"}
            << QStringList{"班级", "学期", "语文", "数学", "英语", "思品",
                           "科学", "音乐", "体育", "美术", "微机", "总分"}
            << QStringList{"班级", "学号", "姓名", "学期", "语文", "数学",   "英语", "思品",
                           "科学", "音乐", "体育", "美术", "微机", "平均分", "总分", "备注"};
        // Texts, dates and the remark are not averaged: the averages neither show nor sort by them.
        QList<TCatalogueRow> texts{{1, "SUBJECT_YEAR_FIELD", "学期", "String", "DT", 20, 20, "是"},
                                   {2, "SUBJECT_NUMBER_FIELD1", "语文", "Float", "T", 0, 10, "是"},
                                   {3, "SUBJECT_TEXT_FIELD1", "考场", "String", "T", 50, 10, "是"},
                                   {4, "SUBJECT_DATE_FIELD1", "考试日期", "Date", "D", 0, 10, "是"},
                                   {5, "SUBJECT_NUMBER_FIELD2", "数学", "Float", "T", 0, 10, ""},
                                   {6, "SUBJECT_NUMBER_FIELD3", "英语", "Float", "T", 0, 10, "是"},
                                   {7, "SUBJECT_NUMBER_FIELD4", "物理", "Float", "T", 0, 10, "是"},
                                   {37, "SUBJECT_TEXT_NOTE", "备注", "String", "T", 160, 80, "是"}};
        QTest::newRow("texts and dates")
            << texts << ""
            << QStringList{"班级", "学号", "学期",   "语文", "考场",     "考试日期", "数学",     "英语",
                           "物理", "备注", "平均分", "总分", "建档人员", "建档日期", "修改人员", "修改日期"}
            << QStringList{"班级", "学期", "语文", "数学", "英语", "物理", "总分"}
            << QStringList{"班级", "学期", "语文", "英语", "物理", "总分"}
            << QStringList{"班级", "学号", "学期", "语文",   "考场", "考试日期",
                           "数学", "英语", "物理", "平均分", "总分", "备注"};
        texts.removeLast();
        QTest::newRow("no remark: the average and the total after the sixth field")
            << texts << ""
            << QStringList{"班级", "学号",   "学期", "语文",     "考场",     "考试日期", "数学",    "英语",
                           "物理", "平均分", "总分", "建档人员", "建档日期", "修改人员", "修改日期"}
            << QStringList{"班级", "学期", "语文", "数学", "英语", "物理", "总分"}
            << QStringList{"班级", "学期", "语文", "英语", "物理", "总分"}
            << QStringList{"班级", "学号", "学期",   "语文", "考场", "考试日期",
                           "数学", "英语", "平均分", "总分", "物理"};
        QTest::newRow("empty sheet") << QList<TCatalogueRow>{} << "姓名"
                                     << QStringList{"班级", "学号", "姓名"} << QStringList{"班级"}
                                     << QStringList{"班级"} << QStringList{};
        // A catalogue table holding more rows than a sheet's slots still gives every row its column.
        QList<TCatalogueRow> crowded;
        QStringList crowdedDetail{"班级", "学号", "姓名"};
        QStringList crowdedAverages{"班级"};
        for (int n = 1; n <= 45; ++n) {
            const QString field = n <= 36 ? QStringLiteral("SUBJECT_NUMBER_FIELD%1").arg(n)
                                          : QStringLiteral("SUBJECT_TEXT_FIELD%1").arg(n - 36);
            crowded.append({n, field, QStringLiteral("科目%1").arg(n), "Float", "T", 0, 10, ""});
            crowdedDetail << QStringLiteral("科目%1").arg(n);
            if (n <= 36)
                crowdedAverages << QStringLiteral("科目%1").arg(n);
        }
        crowdedDetail << "平均分"
                      << "总分"
                      << "建档人员"
                      << "建档日期"
                      << "修改人员"
                      << "修改日期";
        crowdedAverages << "总分";
        QTest::newRow("45 rows") << crowded << "姓名" << crowdedDetail << crowdedAverages
                                 << QStringList{"班级", "总分"} << QStringList{};
    }
    void columnsFollowTheSheet() {
        QFETCH(QList<TCatalogueRow>, sheet);
        QFETCH(QString, nameCaption);
        QFETCH(QStringList, detail);
        QFETCH(QStringList, averages);
        QFETCH(QStringList, averageSort);
        QFETCH(QStringList, defaultOrder);
        const TSubjectSumColumns columns = BuildSubjectSumColumns(QStringLiteral("学号"), nameCaption, sheet);
        QCOMPARE(visibleCaptions(columns.DetailFields), detail);
        QCOMPARE(visibleCaptions(columns.AverageFields), averages);
        QCOMPARE(columns.AverageSortCaptions, averageSort);
        // What the averages print and export is what their statement returns.
        QStringList averaged = names(columns.AveragePrintFields);
        TQuery sum;
        sum.SetSQLText(
            SubjectSumAverageSQL(false, QString(), SubjectSumRootCondition(), columns.SheetScores));
        sum.Open();
        for (const QString& field : averaged)
            QVERIFY2(sum.FindField(field), qPrintable(field));
        if (defaultOrder.isEmpty())
            return;
        // The detail grid's default order of the described fields.
        QStringList order;
        for (const QString& field : columns.DetailFieldOrder)
            for (const TFieldsData& described : columns.DetailFields)
                if (described.FieldName == field && described.Visible &&
                    !described.Caption.startsWith("建档") && !described.Caption.startsWith("修改"))
                    order << described.Caption;
        QCOMPARE(order, defaultOrder);
    }

    // The chooser cancelled: the root stays selected; both modes are empty and ask nothing,
    // and nothing is stored under the root's code: no catalogue, no layout.
    void rootAsksNothingAndStoresNothing() {
        SortQuestions sorts;
        auto& form = openSum(QString(), true);
        const auto* tree = TestInput::part<TQVTreeView>(&form, "QVTreeView");
        QCOMPARE(tree->GetNodeKey(tree->currentItem()), QString("G001"));
        QCOMPARE(form.Query->RecordCount(), 0);
        TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        const auto* averages = TestInput::part<TQVNDBGrid>(&form, "DBGrid1");
        QVERIFY(averages->isVisible());
        QCOMPARE(averages->DataSet()->RecordCount(), 0);
        QCOMPARE(sorts.asked(), 0);
        QVERIFY(form.Grid()->model()->columnCount() > 10);
        form.close();
        m_sum.reset();
        QCOMPARE(count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_SUM_TABLE"), 0);
    }

    // Both modes rule their grid below the last record, as a ledger page, also when it lists
    // nothing.
    void bothModesRuleTheEmptyRows() {
        SortQuestions sorts;
        auto& form = openSum(QString(), true);
        const auto ruled = [](TQVNDBGrid* grid) {
            const QImage shown = grid->viewport()->grab().toImage();
            const QRgb blank = shown.pixel(shown.width() - 1, shown.height() - 1);
            for (int y = 0; y < shown.height(); ++y)
                if (shown.pixel(shown.width() / 2, y) != blank)
                    return true;
            return false;
        };
        QVERIFY(ruled(form.Grid()));
        TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        QVERIFY(ruled(TestInput::part<TQVNDBGrid>(&form, "DBGrid1")));
    }

    // The find cancelled at the show: no rows and no sort question for them; the averages ask
    // theirs and are empty too. "全部数据" then lists everything of the year.
    void cancelledFindShowsNothingUntilAllData() {
        SortQuestions sorts;
        auto& form = openSum(QStringLiteral("001"), false);
        const auto* findTitle = TestInput::part<TQV3DLabel>(&form, "QV3DLabel1");
        const auto* averages = TestInput::part<TQVNDBGrid>(&form, "DBGrid1");
        QCOMPARE(findTitle->Caption(), QString("查找条件：不显示资料"));
        QCOMPARE(form.Query->RecordCount(), 0);
        QCOMPARE(sorts.asked(), 0);
        TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        QCOMPARE(sorts.asked(), 1);
        QCOMPARE(averages->DataSet()->RecordCount(), 0);
        TestInput::part<QRadioButton>(&form, "RadioButton3")->click();
        WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->AllDataButton); });
        click(form.button_find);
        QCOMPARE(findTitle->Caption(), QString("查找条件："));
        QCOMPARE(form.Query->RecordCount(), 4);
        QCOMPARE(sorts.asked(), 2);
        // The year's catalogues were seeded under the year, and its layouts are the year's.
        QCOMPARE(count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001'"), 9);
        QVERIFY(count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = '001'") >
                0);
        QCOMPARE(form.Grid()->FormName, QString("0012"));
        QCOMPARE(averages->FormName, QString("0011"));
    }

    // The student number is kept apart: the find compares it without the blanks an earlier
    // version stored round it.
    void findComparesTheNumberWithoutBlanks() {
        m_db->exec("UPDATE QV_STUDENTS_TABLE SET STUDENTS_ID = '00001 ' WHERE STUDENTS_RECORD_ID = 'E1'");
        SortQuestions sorts;
        auto& form = openSum(QStringLiteral("001"), true);
        FindAnswer::whenFoundEqual(QStringLiteral("学号"), QStringLiteral("00001"));
        click(form.button_find);
        QStringList found = rows(*form.Query, {"STUDENTS_NAME", "SUBJECT_YEAR_FIELD"});
        found.sort();
        QCOMPARE(found, QStringList({"张三|第一学期", "张三|第二学期"}));
    }

    // A year without a score sheet gets the default sheet of the school's kind from the
    // statistics, with their own sort flags: the term always sortable, the remark only outside a
    // primary school (the score list seeds the other way round). The order of the score records
    // is asked among the sortable columns and the two totals, as many as the chooser holds.
    void seedsAYearsSheetWithItsSortChoices_data() {
        QTest::addColumn<bool>("primary");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QStringList>("sortable");
        QTest::newRow("primary school") << true << 11 << QStringList{"学期", "语文", "数学", "英语", "思品",
                                                                     "科学", "音乐", "体育", "美术", "微机"};
        QTest::newRow("other school")
            << false << 15 << QStringList{"学期", "语文", "数学", "英语", "物理", "化学", "政治", "地理",
                                          "历史", "生物", "音乐", "体育", "美术", "微机", "备注"};
    }
    void seedsAYearsSheetWithItsSortChoices() {
        QFETCH(bool, primary);
        QFETCH(int, rows);
        QFETCH(QStringList, sortable);
        m_db->exec(QStringLiteral("UPDATE SYS_ID_TABLE SET AUTO_ID = '%1' WHERE NAME_ID = '小学'")
                       .arg(primary ? QStringLiteral("是") : QStringLiteral("否")));
        SortQuestions sorts;
        openSum(QStringLiteral("001"), true);
        QCOMPARE(count("SELECT COUNT(*) FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = '001'"),
                 rows);
        QCOMPARE(m_db->value("SELECT GROUP_CONCAT(FIELD_DISPLAY_NAME, '|') FROM (SELECT FIELD_DISPLAY_NAME "
                             "FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = '001' AND "
                             "FIELD_ORDER_TYPE = '是' ORDER BY FIELD_ORDER)")
                     .toString()
                     .split('|'),
                 sortable);
        QStringList offered;
        for (const QString& caption : (sortable + QStringList{"平均分", "总分"}).mid(0, 12))
            offered << "按" + caption + "排序";
        QCOMPARE(sorts.offered().value(0), offered);
    }

    // Switching modes on one node rebuilds neither: the detail grid keeps its row. Another class
    // of the year keeps the order; a node of another year rebuilds the columns and asks again.
    // An average that does not come out round is shown, printed and exported to two places: the
    // grid's narrow columns used to show "333333333" of 50.333333333333336.
    void unevenAveragesToTwoPlaces() {
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '00005', '钱七', '001002001', 'E5'), "
                   "('未审核', '00006', '孙八', '001002001', 'E6')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1, SUBJECT_NUMBER_FIELD2, "
                   "SUBJECT_NUMBER_SUM_FIELD) VALUES ('S6', 'E5', '第一学期', 51, 40, 91), "
                   "('S7', 'E6', '第一学期', 50, 42, 92)");
        SortQuestions sorts;
        auto& form = openSum(QStringLiteral("001"), true);
        select(QStringLiteral("001002001"));
        TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        QCOMPARE(ShownRows(TestInput::part<TQVNDBGrid>(&form, "DBGrid1"),
                           {"班级", "学期", "语文", "数学", "总分"}),
                 QStringList{"一班|第一学期|50.33|40.67|91"});
    }
    // Each mode exported: the scores and totals of the records and the averages of the class in
    // the workbook's cells as the grids show them, 76.6 and not 76.59999999999999.
    void exportsKeepTheShownDigits() {
        m_db->exec(
            "INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
            "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD1, SUBJECT_NUMBER_FIELD2, SUBJECT_NUMBER_SUM_FIELD, "
            "SUBJECT_NUMBER_AVG_FIELD) VALUES ('S8', 'E1', '第三学期', 88.6, 92.3, 180.9, 20.1), "
            "('S9', 'E2', '第三学期', 64.6, 60.9, 125.5, 13.9)");
        DesktopStub desktop;
        TSelectPrintTableForm::Exporter = ExportChooserList;
        SortQuestions sorts;
        auto& form = openSum(QStringLiteral("001"), true);
        select(QStringLiteral("001001001"));
        auto exported = [&](const QString& name) {
            const QString workbook = m_db->root() + "/" + name + ".xlsx";
            WhenModal<TSelectPrintTableForm>([workbook](TSelectPrintTableForm* chooser) {
                ChooseFileWhenAsked(workbook);
                chooser->Button_Excel->click();
                chooser->Button_Close->click();
            });
            click(form.button_print);
            QStringList numbers;
            for (const XlsxCell& cell : ReadXlsxCells(workbook))
                if (cell.type == "n")
                    numbers << cell.value;
            return numbers;
        };
        const QStringList records = exported("明细");
        for (const char* shown : {"88.6", "92.3", "180.9", "64.6", "60.9", "125.5", "20.1", "13.9"})
            QVERIFY2(records.contains(shown), qPrintable(shown + (": " + records.join(' '))));
        TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        QVERIFY(ShownRows(TestInput::part<TQVNDBGrid>(&form, "DBGrid1"), {"学期", "语文", "数学", "总分"})
                    .contains("第三学期|76.6|76.6|153.2"));
        const QStringList averages = exported("平均分");
        for (const char* shown : {"76.6", "153.2"})
            QVERIFY2(averages.contains(shown), qPrintable(shown + (": " + averages.join(' '))));
    }

    // The office's own template, 学期, 语文, 数学 and 总分, printed from each mode of the
    // statistics: two of the primary school's nine subjects beside a total (of the records, or
    // the class's average of them) that counts all nine. The page names the seven it counts and
    // does not print. The class's first term, where 李四 missed 数学, adds up on the page: 语文
    // 80 and 数学 80 (each over the pupils who sat it) total 160, not the 120 of the stored totals.
    void ownTemplateNamesTheSubjectsItLeavesOut_data() {
        QTest::addColumn<bool>("detail");
        QTest::addColumn<QString>("firstRow");
        QTest::newRow("明细") << true << "第一学期|70||70";
        QTest::newRow("平均分") << false << "第一学期|80|80|160";
    }
    void ownTemplateNamesTheSubjectsItLeavesOut() {
        QFETCH(bool, detail);
        QFETCH(QString, firstRow);
        ownScoreTemplate(detail ? QStringLiteral("StudentsSubjectSumForm1")
                                : QStringLiteral("StudentsSubjectSumForm2"),
                         QStringLiteral("M"), QStringLiteral("BX260101000002"));
        SortQuestions sorts;
        auto& form = openSum(QStringLiteral("001"), true);
        select(QStringLiteral("001001001"));
        if (!detail)
            TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        MessageRecorder messages;
        QStringList previewed;
        const QString pdf = m_db->root() + "/成绩单.pdf";
        WhenModal<TSelectPrintTableForm>([&](TSelectPrintTableForm* chooser) {
            PreviewAndPrint(chooser, "成绩单", previewed, pdf);
            chooser->Button_Close->click();
        });
        click(form.button_print);
        QVERIFY2(messages.texts().isEmpty(), qPrintable(messages.texts().join('\n')));
        const QString named = "总分和平均分还计入未打印的科目：英语、思品、科学、音乐、体育、美术、微机";
        QVERIFY2(previewed.contains(named), qPrintable(previewed.join(' ')));
        QVERIFY2(previewed.join('|').contains(firstRow), qPrintable(previewed.join('|')));
        QString paper = PdfPages(pdf).value(0);
        paper.remove(QRegularExpression("\\s+"));
        QVERIFY2(paper.contains(named), qPrintable(paper));
        QVERIFY2(paper.contains(QString(firstRow).remove('|')), qPrintable(paper));
    }

    // A find made on one school year's sheet chooses no row of another year by the field that
    // year keeps on the same column: 2026's 音乐 and 2027's 地理 share the third score. The
    // window shown with 2027's columns drops the find and its orders, says so over the list, and
    // lists, averages (and so prints and exports) every record of the node.
    void findStaysWithItsYear_data() {
        QTest::addColumn<QString>("node");
        QTest::addColumn<bool>("averages");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a class of another year, its records")
            << "002001001" << false << QStringList{"王五|40", "钱七|70"};
        QTest::newRow("another year itself, its averages") << "002" << true << QStringList{"三班|55"};
    }
    void findStaysWithItsYear() {
        QFETCH(QString, node);
        QFETCH(bool, averages);
        QFETCH(QStringList, shown);
        sheet("001", {"SUBJECT_YEAR_FIELD:DT:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2",
                      "SUBJECT_NUMBER_FIELD3:T:音乐:3"});
        sheet("002", {"SUBJECT_YEAR_FIELD:DT:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2",
                      "SUBJECT_NUMBER_FIELD3:T:地理:3"});
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) VALUES ('未审核', '00007', '钱七', '002001001', 'E7')");
        m_db->exec("UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_FIELD3 = 40 WHERE SUBJECT_RECORD_ID "
                   "IN ('S1', 'S3')");
        m_db->exec("INSERT INTO QV_STUDENTS_SUBJECT_TABLE (SUBJECT_RECORD_ID, STUDENTS_RECORD_ID, "
                   "SUBJECT_YEAR_FIELD, SUBJECT_NUMBER_FIELD3) VALUES ('S7', 'E7', '第一学期', 70)");
        SortQuestions sorts;
        auto& form = openSum(QStringLiteral("001"), true);
        if (averages)
            TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        FindAnswer::whenFoundEqual(QStringLiteral("音乐"), QStringLiteral("40"));
        click(form.button_find);
        const auto* findTitle = TestInput::part<TQV3DLabel>(&form, "QV3DLabel1");
        QVERIFY2(findTitle->Caption().contains("音乐"), qPrintable(findTitle->Caption()));
        const int asked = sorts.asked();

        select(node);
        const auto* grid = TestInput::part<TQVNDBGrid>(&form, averages ? "DBGrid1" : "DBGrid2");
        QStringList rows = ShownRows(grid, {averages ? "班级" : "姓名", "地理"});
        rows.sort();
        QCOMPARE(rows, shown);
        QCOMPARE(findTitle->Caption(), QString("查找条件："));
        QCOMPARE(form.FindCondition(), QString());
        // The order made on 2026's columns went with the find: 2027's is asked for.
        QCOMPARE(sorts.asked(), asked + 1);
    }

    // A find made on a subject stays over a change of the sheet while the subject stays: the
    // score window's designer taking 音乐 off its column (its scores emptied) and putting 地理
    // there drops a find made on 音乐 once the statistics come to the front, and they list every
    // record of the year, none chosen by 地理 typed afterwards; the line says no find applies. A
    // find on 语文, which the change left as it was, stays.
    void sheetChangeDropsAFindOnTheSubjectItTookOff_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("a find on 音乐, taken off")
            << "音乐"
            << "40"
            << "查找条件：" << QStringList{"张三|", "张三|", "李四|40", "赵六|"};
        QTest::newRow("a find on 语文, left as it was") << "语文"
                                                        << "90"
                                                        << "查找条件： 语文 等于 90" << QStringList{"张三|"};
    }
    void sheetChangeDropsAFindOnTheSubjectItTookOff() {
        QFETCH(QString, subject);
        QFETCH(QString, value);
        sheet("001", {"SUBJECT_YEAR_FIELD:DT:学期:1", "SUBJECT_NUMBER_FIELD1:T:语文:2",
                      "SUBJECT_NUMBER_FIELD3:T:音乐:3"});
        m_db->exec(
            "UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_FIELD3 = 40 WHERE SUBJECT_RECORD_ID = 'S1'");
        SortQuestions sorts;
        auto& statistics = openSum(QStringLiteral("001"), true);
        FindAnswer::whenFoundEqual(subject, value);
        click(statistics.button_find);
        const auto* findTitle = TestInput::part<TQV3DLabel>(&statistics, "QV3DLabel1");
        QCOMPARE(findTitle->Caption(), "查找条件： " + subject + " 等于 " + value);

        TSelectStudentsSubjectForm& list = openScores();
        MessageRecorder messages;
        messages.answer({true});
        WhenModal<TSetStudentsSubjectFieldForm>([](TSetStudentsSubjectFieldForm* designer) {
            QCOMPARE(designer->SpeedButton(3)->text(), QString("音乐"));
            for (const SlotAnswer& answer :
                 {SlotAnswer{"", QString(), QString()}, SlotAnswer{"地理", "3数据字段", QString()}}) {
                WhenModal<TSelectStudentsSubjectFieldForm>([answer](TSelectStudentsSubjectFieldForm* dialog) {
                    FillSlotDialog(dialog, answer);
                    click(dialog->Button_ok);
                });
                click(designer->SpeedButton(3));
            }
            click(designer->Button_Close);
        });
        click(list.button_Ok);
        list.close();
        m_form.reset();
        m_db->exec(
            "UPDATE QV_STUDENTS_SUBJECT_TABLE SET SUBJECT_NUMBER_FIELD3 = 40 WHERE SUBJECT_RECORD_ID = 'S2'");

        QApplication::setActiveWindow(&statistics);
        QVERIFY(QTest::qWaitForWindowActive(&statistics));
        QTEST(findTitle->Caption(), "caption");
        QStringList shown = ShownRows(statistics.Grid(), {"姓名", "地理"});
        shown.sort();
        QTEST(shown, "shown");
    }

    void modesAndNodes() {
        SortQuestions sorts;
        auto& form = openSum(QStringLiteral("001"), true);
        QCOMPARE(sorts.asked(), 1);
        QCOMPARE(form.Query->RecordCount(), 4);
        form.Query->SetRecNo(3);
        const QString third = form.Query->FieldByName("SUBJECT_RECORD_ID")->AsString();
        TestInput::part<QRadioButton>(&form, "RadioButton4")->click();
        QCOMPARE(sorts.asked(), 2);
        QVERIFY(!TestInput::part<QFrame>(&form, "Panel6")->isVisible());
        QCOMPARE(TestInput::part<TQVNDBGrid>(&form, "DBGrid1")->DataSet()->RecordCount(), 3);
        TestInput::part<QRadioButton>(&form, "RadioButton3")->click();
        QVERIFY(TestInput::part<QFrame>(&form, "Panel6")->isVisible());
        QCOMPARE(form.Query->FieldByName("SUBJECT_RECORD_ID")->AsString(), third);
        QCOMPARE(sorts.asked(), 2);

        select(QStringLiteral("001001002"));
        QCOMPARE(form.Query->RecordCount(), 0);
        select(QStringLiteral("001001001"));
        QCOMPARE(form.Query->RecordCount(), 3);
        QCOMPARE(sorts.asked(), 2);

        // 2027 has a sheet of its own: its column shows in the grid.
        sheet("002", {"SUBJECT_YEAR_FIELD:DT:学期:1", "SUBJECT_NUMBER_FIELD1:T:代数:2"});
        m_db->exec("UPDATE SYS_STUDENTS_SUBJECT_FIELD_TABLE SET FIELD_ORDER_TYPE = '是' WHERE YEAR_CLASS_ID "
                   "= '002'");
        select(QStringLiteral("002"));
        QCOMPARE(sorts.asked(), 3);
        QCOMPARE(rows(*form.Query, {"STUDENTS_NAME", "SUBJECT_NUMBER_FIELD1"}), QStringList{"王五|60"});
        QVERIFY(VisibleCaptions(form.Grid()).contains("代数"));
        QCOMPARE(form.Grid()->FormName, QString("0022"));
    }
};

QV_TEST_QVAPP_MAIN(TestStudentsSubjectSum)
#include "tst_studentssubjectsum.moc"
