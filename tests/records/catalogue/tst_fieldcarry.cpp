#include "records/catalogue/FieldCarry.h"
#include "records/slots/SlotDefinition.h"
#include "scores/layout/profiles/ScoresLayoutProfiles.h"
#include "students/profiles/StudentsSlotProfiles.h"
#include "tests/support/TestMain.h"

#include <QTest>

// The one rule by which a record's values go from one school year's layout into another's: what
// each column of the other layout takes, and which fields do not come. A layout is written
// "column=caption" with the columns' short names (T1 the first text, N1 the first number, D1 the
// first date, S1 the first score, NAME the student's name); a student's unless told.

namespace {

QString column(const QString& shortName, bool scores) {
    const QChar kind = shortName.at(0);
    const QString n = shortName.mid(1);
    if (shortName == QLatin1String("NAME"))
        return QStringLiteral("STUDENTS_NAME");
    if (scores)
        return QStringLiteral("SUBJECT_NUMBER_FIELD") + n;
    if (kind == QLatin1Char('T'))
        return QStringLiteral("STUDENTS_TEXT_FIELD") + n;
    if (kind == QLatin1Char('N'))
        return QStringLiteral("STUDENTS_NUMBER_FIELD") + n;
    return QStringLiteral("STUDENTS_DATE_FIELD") + n;
}

// The catalogue rows give no type: the columns' kinds tell what they hold.
QList<TCatalogueRow> layout(const QStringList& fields, bool scores) {
    QList<TCatalogueRow> rows;
    for (const QString& field : fields) {
        const QStringList parts = field.split(QLatin1Char('='));
        rows.append({.Order = int(rows.size()) + 1,
                     .FieldName = column(parts.at(0), scores),
                     .DisplayName = parts.at(1),
                     .FieldType = QStringLiteral("String"),
                     .Width = 50});
    }
    return rows;
}

} // namespace

class TestFieldCarry : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void carry_data() {
        QTest::addColumn<bool>("scores");
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        // "column<-source" for the columns asked about; an empty source: emptied.
        QTest::addColumn<QStringList>("takes");
        QTest::addColumn<QStringList>("lost");

        QTest::newRow("a field on another column")
            << false << QStringList{"T16=联系地址"} << QStringList{"T16=特长", "T15=联系地址"}
            << QStringList{"T16<-", "T15<-T16"} << QStringList{};
        QTest::newRow("blanks around a caption")
            << false << QStringList{"T1= 民族"} << QStringList{"T2=民族 "} << QStringList{"T2<-T1", "T1<-"}
            << QStringList{};
        QTest::newRow("a wider text column") << false << QStringList{"T1=住址"} << QStringList{"T16=住址"}
                                             << QStringList{"T16<-T1"} << QStringList{};
        QTest::newRow("a narrower text column") << false << QStringList{"T16=住址"} << QStringList{"T1=住址"}
                                                << QStringList{"T1<-", "T16<-"} << QStringList{"住址"};
        QTest::newRow("a number under a text's caption")
            << false << QStringList{"N1=身高"} << QStringList{"T1=身高"} << QStringList{"T1<-", "N1<-"}
            << QStringList{"身高"};
        QTest::newRow("a date under a text's caption")
            << false << QStringList{"D1=入学日期"} << QStringList{"T3=入学日期"} << QStringList{"T3<-"}
            << QStringList{"入学日期"};
        QTest::newRow("the name, whatever either calls it")
            << false << QStringList{"NAME=姓名"} << QStringList{"NAME=学生姓名"} << QStringList{"NAME<-NAME"}
            << QStringList{};
        QTest::newRow("a column neither layout shows")
            << false << QStringList{"T1=民族"} << QStringList{"T1=民族"} << QStringList{"T9<-T9"}
            << QStringList{};
        QTest::newRow("a score of another subject")
            << true << QStringList{"S1=语文", "S2=数学", "S3=音乐"}
            << QStringList{"S1=语文", "S3=地理", "S5=数学"} << QStringList{"S1<-S1", "S2<-", "S3<-", "S5<-S2"}
            << QStringList{"音乐"};
    }
    void carry() {
        QFETCH(bool, scores);
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        QFETCH(QStringList, takes);
        QFETCH(QStringList, lost);
        const TSlotDefinitionRules rules(scores ? ScoresSlotDialogProfile() : StudentsSlotDialogProfile());
        const TFieldCarry carry(rules, layout(from, scores), layout(to, scores));
        for (const QString& asked : takes) {
            const QStringList parts = asked.split(QStringLiteral("<-"));
            const QString source = parts.at(1).isEmpty() ? QString() : column(parts.at(1), scores);
            QCOMPARE(carry.SourceOf(column(parts.at(0), scores)), source);
        }
        QStringList captions;
        for (const TCatalogueRow& row : carry.Lost())
            captions << row.DisplayName;
        QCOMPARE(captions, lost);
    }
};

QV_TEST_MAIN(TestFieldCarry)
#include "tst_fieldcarry.moc"
