#include "records/slots/SlotDefinition.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include <QTest>

// The student slot dialog's rules: the kinds and the row values each writes, how the boxes
// start for a slot and follow a new kind, and the kinds kept to one slot.

class TestSlotDefinition : public QObject {
    Q_OBJECT

    TSlotDefinitionRules m_rules{StudentsSlotDialogProfile()};

private Q_SLOTS:
    void kinds_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("displayWidth");
        QTest::addColumn<QString>("findType");
        auto add = [](const QString& label, const char* field, const char* type, int width, int display,
                      const char* findType) {
            QTest::newRow(qPrintable(QString::fromLatin1(field)))
                << label << QString::fromLatin1(field) << QString::fromLatin1(type) << width << display
                << QString::fromLatin1(findType);
        };
        add(QStringLiteral("1字符字段"), "STUDENTS_TEXT_FIELD1", "String", 50, 20, "T");
        add(QStringLiteral("14字符字段"), "STUDENTS_TEXT_FIELD14", "String", 50, 20, "T");
        add(QStringLiteral("15字符字段"), "STUDENTS_TEXT_FIELD15", "String", 160, 80, "T");
        add(QStringLiteral("16字符字段"), "STUDENTS_TEXT_FIELD16", "String", 160, 80, "T");
        add(QStringLiteral("5日期字段"), "STUDENTS_DATE_FIELD5", "Date", 0, 10, "D");
        add(QStringLiteral("16数据字段"), "STUDENTS_NUMBER_FIELD16", "Float", 0, 10, "T");
        add(QStringLiteral("编号字段"), "STUDENTS_ID", "String", 20, 13, "T");
        add(QStringLiteral("名称字段"), "STUDENTS_NAME", "String", 20, 20, "T");
        add(QStringLiteral("性别字段"), "STUDENTS_SEX", "String", 4, 2, "B");
        add(QStringLiteral("生日字段"), "STUDENTS_BIRTHDAY", "Date", 0, 10, "D");
        add(QStringLiteral("身份证字段"), "STUDENTS_CARD_ID", "String", 20, 18, "T");
        add(QStringLiteral("备注字段"), "STUDENTS_TEXT_NOTE", "String", 160, 80, "T");
    }

    void kinds() {
        QFETCH(QString, label);
        QFETCH(QString, field);
        QCOMPARE(m_rules.FieldOfKindName(label), field);
        const TSlotKind* kind = m_rules.FieldDefaults(field);
        QVERIFY(kind);
        QTEST(kind->FieldType, "type");
        QTEST(kind->Width, "width");
        QTEST(kind->DisplayWidth, "displayWidth");
        QTEST(kind->FindType, "findType");
    }

    void kindList() {
        const QStringList labels = m_rules.KindLabels();
        QCOMPARE(labels.size(), 43);
        QCOMPARE(labels.at(0), QStringLiteral("1字符字段"));
        QCOMPARE(labels.at(16), QStringLiteral("1日期字段"));
        QCOMPARE(labels.at(21), QStringLiteral("1数据字段"));
        QCOMPARE(labels.at(37), QStringLiteral("编号字段"));
        QCOMPARE(labels.at(42), QStringLiteral("备注字段"));
        QCOMPARE(m_rules.FieldOfKindName(QStringLiteral("籍贯")), QString());
        QCOMPARE(m_rules.FieldOfKindName(QStringLiteral("1字符字段 ")), QString());
        QVERIFY(!m_rules.FieldDefaults(QString()));
    }

    void showState_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("findType");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("kindEnabled");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("modeEnabled");
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        QTest::newRow("text typed") << "STUDENTS_TEXT_FIELD3"
                                    << "T" << QStringLiteral("3字符字段") << true << direct << true;
        QTest::newRow("text from a list") << "STUDENTS_TEXT_FIELD3"
                                          << "DT" << QStringLiteral("3字符字段") << true << choose << true;
        QTest::newRow("date") << "STUDENTS_DATE_FIELD2"
                              << "D" << QStringLiteral("2日期字段") << true << choose << false;
        QTest::newRow("number") << "STUDENTS_NUMBER_FIELD4"
                                << "T" << QStringLiteral("4数据字段") << true << direct << true;
        QTest::newRow("id") << "STUDENTS_ID"
                            << "DT" << QStringLiteral("编号字段") << false << direct << false;
        QTest::newRow("name") << "STUDENTS_NAME"
                              << "T" << QStringLiteral("名称字段") << false << direct << false;
        QTest::newRow("sex from a fixed list")
            << "STUDENTS_SEX"
            << "B" << QStringLiteral("性别字段") << true << choose << false;
        QTest::newRow("birthday") << "STUDENTS_BIRTHDAY"
                                  << "D" << QStringLiteral("生日字段") << true << choose << false;
        QTest::newRow("card") << "STUDENTS_CARD_ID"
                              << "DT" << QStringLiteral("身份证字段") << true << direct << false;
        QTest::newRow("note") << "STUDENTS_TEXT_NOTE"
                              << "T" << QStringLiteral("备注字段") << false << direct << false;
        QTest::newRow("undefined slot") << ""
                                        << ""
                                        << "" << true << direct << true;
    }

    void showState() {
        QFETCH(QString, field);
        QFETCH(QString, findType);
        const TSlotInputState state = m_rules.ShowState(field, findType);
        QTEST(state.Kind, "kind");
        QTEST(state.KindEnabled, "kindEnabled");
        QTEST(state.Mode, "mode");
        QTEST(state.ModeEnabled, "modeEnabled");
    }

    void changeState_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<bool>("modeEnabled");
        const QString direct = DirectInputText();
        const QString choose = ChooseInputText();
        QTest::newRow("date") << QStringLiteral("3日期字段") << direct << choose << false;
        QTest::newRow("number") << QStringLiteral("3数据字段") << choose << direct << false;
        QTest::newRow("id") << QStringLiteral("编号字段") << choose << direct << false;
        QTest::newRow("birthday picked anew") << QStringLiteral("生日字段") << choose << direct << false;
        QTest::newRow("card") << QStringLiteral("身份证字段") << choose << direct << false;
        QTest::newRow("note") << QStringLiteral("备注字段") << choose << direct << false;
        QTest::newRow("text keeps the mode") << QStringLiteral("3字符字段") << choose << choose << true;
        QTest::newRow("sex keeps the mode") << QStringLiteral("性别字段") << direct << direct << true;
        QTest::newRow("typed text") << QStringLiteral("籍贯") << choose << choose << true;
        QTest::newRow("id with more") << QStringLiteral("编号字段x") << choose << choose << true;
    }

    void changeState() {
        QFETCH(QString, kind);
        QFETCH(QString, before);
        const TSlotInputState state = m_rules.ChangeState(kind, before);
        QTEST(state.Mode, "mode");
        QTEST(state.ModeEnabled, "modeEnabled");
    }

    void pinned_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("slot");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("id in slot 1") << QStringLiteral("编号字段") << "1" << QString();
        QTest::newRow("id in slot 3")
            << QStringLiteral("编号字段") << "3" << QStringLiteral("第一个字段才能是\"编号字段\"");
        QTest::newRow("id in slot 01")
            << QStringLiteral("编号字段") << "01" << QStringLiteral("第一个字段才能是\"编号字段\"");
        QTest::newRow("name in slot 2") << QStringLiteral("名称字段") << "2" << QString();
        QTest::newRow("name in slot 1")
            << QStringLiteral("名称字段") << "1" << QStringLiteral("第二个字段才能是\"名称字段\"");
        QTest::newRow("note in slot 36")
            << QStringLiteral("备注字段") << "36" << QStringLiteral("最后一个字段才能是\"备注字段\"");
        QTest::newRow("note in slot 37") << QStringLiteral("备注字段") << "37" << QString();
        QTest::newRow("text anywhere") << QStringLiteral("1字符字段") << "1" << QString();
    }

    void pinned() {
        QFETCH(QString, kind);
        QFETCH(QString, slot);
        QTEST(m_rules.PinnedRefusal(kind, slot), "refusal");
    }

    void writtenFindType_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("findType");
        QTest::newRow("text from a list") << "STUDENTS_TEXT_FIELD1" << ChooseInputText() << "DT";
        QTest::newRow("text typed") << "STUDENTS_TEXT_FIELD1" << DirectInputText() << "T";
        QTest::newRow("sex from a list") << "STUDENTS_SEX" << ChooseInputText() << "DT";
        QTest::newRow("sex typed") << "STUDENTS_SEX" << DirectInputText() << "B";
        QTest::newRow("number from a list") << "STUDENTS_NUMBER_FIELD2" << ChooseInputText() << "T";
        QTest::newRow("date typed") << "STUDENTS_DATE_FIELD2" << DirectInputText() << "D";
        QTest::newRow("birthday from a list") << "STUDENTS_BIRTHDAY" << ChooseInputText() << "D";
    }

    void writtenFindType() {
        QFETCH(QString, field);
        QFETCH(QString, mode);
        QTEST(TSlotDefinitionRules::WrittenFindType(*m_rules.FieldDefaults(field), mode), "findType");
    }
};

QTEST_GUILESS_MAIN(TestSlotDefinition)
#include "tst_slotdefinition.moc"
