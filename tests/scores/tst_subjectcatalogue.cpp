#include "platform/db/TDatabase.h"
#include "records/catalogue/FieldCatalogue.h"
#include "scores/SubjectCatalogue.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestMain.h"

#include <QSqlQuery>
#include <QTest>

// The default score sheet of a school year: which rows a year gets, by the school kind and the
// window that seeds it, and that a year is seeded whole or not at all.

Q_DECLARE_METATYPE(TSubjectCatalogueUser)

namespace {

const char* const Rows =
    "SELECT FIELD_ORDER || ':' || FIELD_NAME || ':' || FIELD_DISPLAY_NAME || ':' || FIELD_TYPE || "
    "':' || FIELD_FIND_TYPE || ':' || FIELD_WIDTH || ':' || FIELD_DISPLAY_WIDTH || ':' || "
    "IFNULL(FIELD_ORDER_TYPE, '-') FROM SYS_STUDENTS_SUBJECT_FIELD_TABLE WHERE YEAR_CLASS_ID = "
    "'%1' ORDER BY FIELD_ORDER";

// Seeds a year as a score window does: the sheet of the school's kind from the window's profile.
bool seed(TestDatabase& db, const QString& year, bool primary, TSubjectCatalogueUser user) {
    const TCatalogueProfile& profile = user == TSubjectCatalogueUser::ScoreRecords
                                           ? SubjectCatalogueProfile()
                                           : StatisticsSubjectCatalogueProfile();
    return SeedCatalogue(db.database(), profile, year,
                         primary ? profile.PrimarySchoolDefaults : profile.Defaults);
}

} // namespace

class TestSubjectCatalogue : public QObject {
    Q_OBJECT

    QStringList rows(TestDatabase& db, const QString& year) {
        QStringList result;
        QSqlQuery query = db.database().exec(QString::fromLatin1(Rows).arg(year));
        while (query.next())
            result << query.value(0).toString();
        return result;
    }

private Q_SLOTS:
    // Both sheets whole, as the records window seeds them: slots, captions, kinds, widths.
    void sheets_data() {
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QStringList>("expected");
        const QString term = QStringLiteral("1:SUBJECT_YEAR_FIELD:学期:String:DT:20:20:");
        const QString remark = QStringLiteral("37:SUBJECT_TEXT_NOTE:备注:String:T:255:120:");
        auto subjects = [](const QStringList& names) {
            QStringList rows;
            for (int n = 1; n <= names.size(); ++n)
                rows << QStringLiteral("%1:SUBJECT_NUMBER_FIELD%2:%3:Float:T:0:10:是")
                            .arg(n + 1)
                            .arg(n)
                            .arg(names.at(n - 1));
            return rows;
        };
        QTest::newRow("primary school: 11 rows")
            << true
            << (QStringList{term + "是"} +
                subjects({"语文", "数学", "英语", "思品", "科学", "音乐", "体育", "美术", "微机"}) +
                QStringList{remark + "是"});
        QTest::newRow("other school: 15 rows")
            << false
            << (QStringList{term + "-"} +
                subjects({"语文", "数学", "英语", "物理", "化学", "政治", "地理", "历史", "生物", "音乐",
                          "体育", "美术", "微机"}) +
                QStringList{remark + "-"});
    }
    void sheets() {
        QFETCH(bool, primary);
        QFETCH(QStringList, expected);
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        QVERIFY(seed(db, "001", primary, TSubjectCatalogueUser::ScoreRecords));
        QCOMPARE(rows(db, "001"), expected);
    }

    // The sort flags of the term and the remark differ by window and school; the subjects'
    // never do.
    void sortFlags_data() {
        QTest::addColumn<TSubjectCatalogueUser>("user");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<QString>("term");
        QTest::addColumn<QString>("remark");
        using U = TSubjectCatalogueUser;
        QTest::newRow("records, primary") << U::ScoreRecords << true << "是"
                                          << "是";
        QTest::newRow("records, other") << U::ScoreRecords << false << ""
                                        << "";
        QTest::newRow("statistics, primary") << U::ScoreStatistics << true << "是"
                                             << "";
        QTest::newRow("statistics, other") << U::ScoreStatistics << false << "是"
                                           << "是";
    }
    void sortFlags() {
        QFETCH(TSubjectCatalogueUser, user);
        QFETCH(bool, primary);
        QFETCH(QString, term);
        QFETCH(QString, remark);
        const QList<TCatalogueRow> sheet = DefaultSubjectCatalogue(primary, user);
        QCOMPARE(sheet.first().OrderType, term);
        QCOMPARE(sheet.last().OrderType, remark);
        for (int i = 1; i < sheet.size() - 1; ++i)
            QCOMPARE(sheet.at(i).OrderType, QStringLiteral("是"));
    }

    // A year that has any row keeps it alone; another year is seeded apart.
    void aYearWithOneRowGetsNothing() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        db.exec(
            "INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_DISPLAY_NAME, "
            "FIELD_ORDER) VALUES ('001', 'SUBJECT_TEXT_NOTE', '评语', 37)");
        QVERIFY(!seed(db, "001", true, TSubjectCatalogueUser::ScoreRecords));
        QCOMPARE(rows(db, "001").size(), 1);
        QVERIFY(seed(db, "002", true, TSubjectCatalogueUser::ScoreStatistics));
        QCOMPARE(rows(db, "002").size(), 11);
        // The second window to come finds the rows.
        QVERIFY(!seed(db, "002", true, TSubjectCatalogueUser::ScoreRecords));
        QCOMPARE(rows(db, "002").size(), 11);
    }

    // A row refused half-way (here the sixth, by a trigger) leaves the year without a row.
    void aFailureHalfWayLeavesNoRows() {
        TestDatabase db;
        QVERIFY2(db.isValid(), qPrintable(db.error()));
        db.database().exec(
            "CREATE TRIGGER refuse BEFORE INSERT ON SYS_STUDENTS_SUBJECT_FIELD_TABLE "
            "WHEN NEW.FIELD_NAME = 'SUBJECT_NUMBER_FIELD5' BEGIN SELECT RAISE(ABORT, 'refused'); END");
        QVERIFY_THROWS_EXCEPTION(std::exception, seed(db, "001", false, TSubjectCatalogueUser::ScoreRecords));
        QCOMPARE(rows(db, "001"), QStringList());
    }
};

QV_TEST_GUILESS_MAIN(TestSubjectCatalogue)
#include "tst_subjectcatalogue.moc"
