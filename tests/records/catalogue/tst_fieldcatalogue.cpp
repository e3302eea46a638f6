#include "classteachers/profiles/ClassTeachersCatalogueProfile.h"
#include "records/catalogue/CatalogueList.h"
#include "scores/SubjectCatalogue.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "tests/records/catalogue/example/StaffRollFormUnit.h"
#include "tests/records/support/ProbeCatalogueProfiles.h"
#include "tests/support/TestMain.h"

#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "records/slots/SlotDialogFormUnit.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/WhenModal.h"

#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <algorithm>

// The field catalogue of every member, one table with the member's profile as a column: the
// students' and the score sheet's per-year catalogues beside the staff's and the class teachers'
// ones for the school. Its defaults written whole or not at all (a primary school's score sheet
// its own), what a list makes of it (columns, print lists, sort choices, field order), a key
// that names no school year, and a second list window (the staff roll) that takes its catalogue,
// its columns and the round after the designer from the kit.

using SchoolFixture::click;

using Profile = const TCatalogueProfile*;
Q_DECLARE_METATYPE(Profile)
using Rows = const QList<TCatalogueRow>*;
Q_DECLARE_METATYPE(Rows)

namespace {

template <typename Array> QStringList names(const Array& array) {
    QStringList list;
    for (int i = 0; i < array.length(); ++i)
        list << array[i].FieldName;
    while (!list.isEmpty() && list.last().isEmpty())
        list.removeLast();
    return list;
}

QStringList studentsFields() {
    return {"STUDENTS_ID",          "STUDENTS_NAME",         "STUDENTS_SEX",
            "STUDENTS_BIRTHDAY",    "STUDENTS_TEXT_FIELD2",  "STUDENTS_TEXT_FIELD3",
            "STUDENTS_TEXT_FIELD4", "STUDENTS_TEXT_FIELD16", "STUDENTS_TEXT_NOTE"};
}

QStringList defaultFields(const TCatalogueProfile& profile) {
    QStringList fields;
    for (const TCatalogueRow& row : profile.Defaults)
        fields << row.FieldName;
    return fields;
}

QStringList staffFields() {
    return defaultFields(StaffCatalogueProbe());
}

QStringList scoreFields() {
    return defaultFields(SubjectCatalogueProfile());
}

const QStringList StudentsAudit{"CREATE_NAME", "CREATE_DATE", "EDIT_NAME",
                                "EDIT_DATE",   "VERIFY_NAME", "VERIFY_DATE"};
const QStringList StaffAudit{"CREATE_NAME", "CREATE_DATE", "EDIT_NAME", "EDIT_DATE"};

} // namespace

class TestFieldCatalogue : public QObject, SchoolFixture::ClerkTest {
    Q_OBJECT

    // A list window's parts the catalogue works with.
    struct Lists {
        QWidget owner;
        TQVQuery catalogue{&owner};
        TQVQuery list{&owner};
        TQVNDBGrid* grid = new TQVNDBGrid(&owner);
        std::unique_ptr<TCatalogueList> kit;

        explicit Lists(Profile profile) {
            grid->setObjectName(QStringLiteral("DBGrid1"));
            grid->FormName = QStringLiteral("ProbeForm");
            grid->LayoutTable = profile->LayoutTable;
            grid->LayoutDatabase = TSession::MainDatabaseName;
            kit = std::make_unique<TCatalogueList>(*profile, &catalogue, &list, grid);
        }
    };

    QString table(Profile profile) const { return profile->Table; }

private Q_SLOTS:
    void init() { logOn(); }
    void cleanup() { logOff(); }

    // The default catalogue turned into the list's columns, print lists, sort choices and field
    // order, each member with its own leading and trailing columns.
    void columns_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QStringList>("fieldsData");
        QTest::addColumn<QStringList>("listPrint");
        QTest::addColumn<QStringList>("sheetPrint");
        QTest::addColumn<QStringList>("sort");
        QTest::addColumn<QStringList>("order");
        // The field whose caption the other windows read; empty where the windows name the fields
        // by their own layout's catalogue alone (a school year's, or the class teachers' panel).
        QTest::addColumn<QString>("captioned");
        const QStringList students = studentsFields();
        QTest::newRow("students") << &StudentsCatalogueProfile()
                                  << QStringList{"STATUS", "CLASS_NAME"} + students + StudentsAudit
                                  << QStringList{"STATUS", "CLASS_NAME"} + students + QStringList{""} +
                                         StudentsAudit
                                  << QStringList{"STATUS", "CLASS_NAME"} + students +
                                         QStringList{"STUDENTS_NOTE"} + StudentsAudit
                                  << QStringList{"学号", "姓名", "出生日期", "序号"}
                                  << QStringList{"STATUS", "CLASS_NAME"} + students << QString();
        // The staff: the department first in the columns but after the name in the list, the
        // birthday's find entry after its column (no print place), the resume and note on the
        // sheet only, three columns that print nothing.
        QStringList staffColumns = staffFields();
        staffColumns.insert(staffColumns.indexOf("EMPLOYEE_BIRTHDAY") + 1, "EMPLOYEE_BIRTHDAY_FIND");
        // The department's key, which has no column, stands before them all.
        QStringList staffOrder = QStringList{"COMPANY_ID"} + staffFields();
        staffOrder.insert(3, "COMPANY_DEPT_NAME");
        QTest::newRow("staff") << &StaffCatalogueProbe()
                               << QStringList{"COMPANY_DEPT_NAME"} + staffColumns +
                                      QStringList{"EMPLOYEE_RESUME", "EMPLOYEE_NOTE"} + StaffAudit +
                                      QStringList{"EMPLOYEE_RECORD_ID", "COMPANY_ID", "EMPLOYEE_ORDER_ID"}
                               << QStringList{"COMPANY_DEPT_NAME"} + staffFields() + QStringList{"", ""} +
                                      StaffAudit
                               << QStringList{"COMPANY_DEPT_NAME"} + staffFields() +
                                      QStringList{"EMPLOYEE_RESUME", "EMPLOYEE_NOTE"}
                               << QStringList{"排列序号",   "教师编号", "教师姓名", "出生日期",
                                              "进单位日期", "合同起日", "合同止日", "养老保险",
                                              "医疗保险",   "基本工资", "职务津贴"}
                               << staffOrder << StaffCatalogueProbe().Defaults.last().FieldName;
        // The score sheet: the average and the total among the fields before the remark, the
        // audit columns and the keys after them, nothing printed but the sheet.
        QStringList scoreOrder = QStringList{"SUBJECT_RECORD_ID", "STUDENTS_RECORD_ID"} + scoreFields();
        scoreOrder.insert(scoreOrder.indexOf("SUBJECT_TEXT_NOTE"), "SUBJECT_NUMBER_SUM_FIELD");
        scoreOrder.insert(scoreOrder.indexOf("SUBJECT_NUMBER_SUM_FIELD"), "SUBJECT_NUMBER_AVG_FIELD");
        QStringList subjects;
        for (const TCatalogueRow& row : SubjectCatalogueProfile().Defaults.mid(1, 13))
            subjects << row.DisplayName;
        QTest::newRow("scores") << &SubjectCatalogueProfile()
                                << scoreFields() +
                                       QStringList{"SUBJECT_NUMBER_AVG_FIELD", "SUBJECT_NUMBER_SUM_FIELD"} +
                                       StaffAudit + QStringList{"STUDENTS_RECORD_ID", "SUBJECT_RECORD_ID"}
                                << scoreFields() << scoreFields() << subjects << scoreOrder << QString();
        // The class teachers: the catalogue's fields and the four stamps, no sort choice.
        const QStringList teachers = defaultFields(ClassTeachersCatalogueProfile());
        QTest::newRow("class teachers") << &ClassTeachersCatalogueProfile() << teachers + StaffAudit
                                        << teachers << teachers << QStringList() << teachers << QString();
    }
    void columns() {
        QFETCH(Profile, profile);
        const TCatalogueColumns columns = CatalogueColumns(*profile, profile->Defaults);
        QTEST(names(columns.FieldsData), "fieldsData");
        QTEST(names(columns.ListPrintFields), "listPrint");
        QTEST(names(columns.SheetPrintFields), "sheetPrint");
        QTEST(columns.SortCaptions, "sort");
        QTEST(columns.FieldOrder, "order");
        QCOMPARE(columns.FieldsData.length(), profile->ArrayLength);
        QCOMPARE(columns.SheetPrintFields.length(), profile->SheetPrintLength);
        // The catalogue's captions reach the other windows.
        QFETCH(QString, captioned);
        if (captioned.isEmpty()) {
            QVERIFY(!profile->Captions);
            return;
        }
        const auto row =
            std::find_if(profile->Defaults.cbegin(), profile->Defaults.cend(),
                         [&captioned](const TCatalogueRow& row) { return row.FieldName == captioned; });
        QVERIFY(row != profile->Defaults.cend());
        QCOMPARE(profile->Captions->value(captioned), row->DisplayName);
    }

    // What the fields themselves say in their columns: a number summed, the staff's own footers
    // and value list, the find-only birthday entry.
    void fieldColumns_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("footer");
        QTest::addColumn<QString>("findCaption");
        QTest::addColumn<QString>("alias");
        QTest::addColumn<bool>("visible");
        QTest::newRow("students: birthday typed as text")
            << &StudentsCatalogueProfile() << "STUDENTS_BIRTHDAY"
            << "C"
            << ""
            << ""
            << "A" << true;
        QTest::newRow("students: status") << &StudentsCatalogueProfile() << "STATUS"
                                          << "C"
                                          << "合计"
                                          << "未审核;已审核"
                                          << "" << true;
        QTest::newRow("staff: number") << &StaffCatalogueProbe() << "EMPLOYEE_NUMBER_FIELD3"
                                       << "N"
                                       << "@Sum"
                                       << ""
                                       << "A" << true;
        QTest::newRow("staff: staff number") << &StaffCatalogueProbe() << "EMPLOYEE_ID"
                                             << "C"
                                             << "合计:"
                                             << ""
                                             << "A" << true;
        QTest::newRow("staff: name") << &StaffCatalogueProbe() << "EMPLOYEE_NAME"
                                     << "C"
                                     << "@Count"
                                     << ""
                                     << "A" << true;
        QTest::newRow("staff: sex") << &StaffCatalogueProbe() << "EMPLOYEE_SEX"
                                    << "C"
                                    << ""
                                    << "男;女"
                                    << "A" << true;
        QTest::newRow("scores: a score not summed") << &SubjectCatalogueProfile() << "SUBJECT_NUMBER_FIELD1"
                                                    << "N"
                                                    << ""
                                                    << ""
                                                    << "" << true;
        QTest::newRow("staff: birthday found by day") << &StaffCatalogueProbe() << "EMPLOYEE_BIRTHDAY_FIND"
                                                      << "D"
                                                      << ""
                                                      << ""
                                                      << "" << false;
    }
    void fieldColumns() {
        QFETCH(Profile, profile);
        QFETCH(QString, field);
        const TCatalogueColumns columns = CatalogueColumns(*profile, profile->Defaults);
        const int at = int(names(columns.FieldsData).indexOf(field));
        QVERIFY2(at >= 0, qPrintable(field));
        const TFieldsData& column = columns.FieldsData[at];
        QTEST(column.Kind, "kind");
        QTEST(column.FooterKind, "footer");
        QTEST(column.FindCaption, "findCaption");
        QTEST(column.TableAlias, "alias");
        QTEST(column.Visible, "visible");
    }

    // An empty catalogue gives the leading columns only; a catalogue longer than the columns
    // can hold keeps the trailing columns whole.
    void emptyAndFull_data() {
        QTest::addColumn<Profile>("profile");
        QTest::newRow("students") << &StudentsCatalogueProfile();
        QTest::newRow("staff") << &StaffCatalogueProbe();
        QTest::newRow("scores") << &SubjectCatalogueProfile();
        QTest::newRow("class teachers") << &ClassTeachersCatalogueProfile();
    }
    void emptyAndFull() {
        QFETCH(Profile, profile);
        const TCatalogueColumns empty = CatalogueColumns(*profile, {});
        QCOMPARE(names(empty.FieldsData).size(), profile->LeadingColumns.size());
        QVERIFY(empty.SortCaptions.isEmpty());

        QList<TCatalogueRow> many;
        for (int n = 1; n <= 80; ++n)
            many.append({.Order = n,
                         .FieldName = QStringLiteral("F%1").arg(n),
                         .DisplayName = QStringLiteral("栏%1").arg(n)});
        const TCatalogueColumns full = CatalogueColumns(*profile, many);
        QStringList trailingColumns;
        QStringList trailingPrints;
        for (const TCatalogueFixedColumn& fixed : profile->TrailingColumns) {
            if (fixed.HasColumn())
                trailingColumns << fixed.Column.FieldName;
            if (fixed.Prints())
                trailingPrints << fixed.ListPrint.FieldName;
        }
        while (!trailingPrints.isEmpty() && trailingPrints.last().isEmpty())
            trailingPrints.removeLast();
        const QStringList fields = names(full.FieldsData);
        const QStringList prints = names(full.ListPrintFields);
        QVERIFY(fields.size() <= profile->ArrayLength);
        QVERIFY(fields.size() > profile->ArrayLength - trailingColumns.size());
        QCOMPARE(fields.mid(fields.size() - trailingColumns.size()), trailingColumns);
        QCOMPARE(prints.mid(prints.size() - trailingPrints.size()), trailingPrints);
    }

    // A catalogue without rows gets the member's defaults in one transaction: when a row cannot
    // be written, none is, and the user is told. A primary school's score sheet has defaults of
    // its own; the option changes nothing for the others.
    void seeding_data() {
        QTest::addColumn<Profile>("profile");
        QTest::addColumn<bool>("primary");
        QTest::addColumn<Rows>("seeded");
        QTest::newRow("students") << &StudentsCatalogueProfile() << false
                                  << &StudentsCatalogueProfile().Defaults;
        QTest::newRow("staff") << &StaffCatalogueProbe() << false << &StaffCatalogueProbe().Defaults;
        QTest::newRow("staff, a primary school")
            << &StaffCatalogueProbe() << true << &StaffCatalogueProbe().Defaults;
        QTest::newRow("scores") << &SubjectCatalogueProfile() << false << &SubjectCatalogueProfile().Defaults;
        QTest::newRow("scores, a primary school")
            << &SubjectCatalogueProfile() << true << &SubjectCatalogueProfile().PrimarySchoolDefaults;
        QTest::newRow("class teachers")
            << &ClassTeachersCatalogueProfile() << false << &ClassTeachersCatalogueProfile().Defaults;
    }
    void seeding() {
        QFETCH(Profile, profile);
        QFETCH(bool, primary);
        QFETCH(Rows, seeded);
        m_db->exec(
            QStringLiteral("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('小学', '%1')")
                .arg(primary ? YesText : NoText));
        MessageRecorder messages;
        {
            Lists lists(profile);
            // The last row is refused, after the others have been written.
            m_db->database().exec(
                QStringLiteral("CREATE TRIGGER refuse BEFORE INSERT ON %1 WHEN NEW.FIELD_NAME = '%2' "
                               "BEGIN SELECT RAISE(ABORT, 'refused'); END")
                    .arg(table(profile), seeded->last().FieldName));
            lists.kit->Load(QStringLiteral("001"));
            QCOMPARE(messages.last(), QStringLiteral("数据库操作过程发生错误"));
            QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + table(profile)), 0);
        }
        m_db->database().exec(QStringLiteral("DROP TRIGGER refuse"));
        Lists lists(profile);
        lists.kit->Load(QStringLiteral("001"));
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + table(profile)), int(seeded->size()));
        QStringList fields;
        for (const TCatalogueRow& row : lists.kit->Rows())
            fields << row.FieldName;
        QStringList expected;
        for (const TCatalogueRow& row : *seeded)
            expected << row.FieldName;
        QCOMPARE(fields, expected);
        // Loaded again, the catalogue is read, not written twice; a catalogue with any row keeps
        // what it has, and a per-year one seeds another year apart.
        lists.kit->Load(QStringLiteral("001"));
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + table(profile)), int(seeded->size()));
        m_db->exec(QStringLiteral("DELETE FROM %1 WHERE FIELD_ORDER > 1").arg(table(profile)));
        TDatabase& database = TDatabase::byName(TSession::MainDatabaseName);
        QVERIFY(!SeedCatalogue(database, *profile, QStringLiteral("001")));
        QCOMPARE(m_db->count(QStringLiteral("SELECT COUNT(*) FROM ") + table(profile)), 1);
        QCOMPARE(SeedCatalogue(database, *profile, QStringLiteral("002")), profile->PerYear());
    }

    // A key that names no school year shows the defaults and keeps nothing under it: no catalogue
    // rows, no column layouts, and no designer.
    void notASchoolYear() {
        MessageRecorder messages;
        Lists lists(&StudentsCatalogueProfile());
        lists.kit->Load(QStringLiteral("G00"), false);
        QCOMPARE(lists.kit->Rows().size(), StudentsCatalogueProfile().Defaults.size());
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE"), 0);
        QVERIFY(lists.grid->FormName.isEmpty());
        bool created = false;
        QVERIFY(!lists.kit->Design(
            [&created] {
                created = true;
                return std::unique_ptr<TSlotDesignerForm>();
            },
            [] {}, [] {}));
        QVERIFY(!created);
        QCOMPARE(messages.last(), StudentsCatalogueProfile().NoYearPrompt);
    }

    // The staff roll, a second list window on another catalogue table: its columns come from the
    // staff catalogue (written on first use), and after the designer has changed a slot every
    // user's columns of its grid are dropped and the list shows the catalogue as it now is.
    void secondListWindow() {
        MessageRecorder messages;
        m_db->grant("U01", "教师资料录入编辑",
                    {.Add = "是", .Edit = "是", .Browse = "是", .Print = "是", .Verify = "是"});
        SchoolFixture::addDepartments(*m_db);
        m_db->exec(
            "INSERT INTO QV_EMPLOYEE_TABLE (COMPANY_ID, EMPLOYEE_RECORD_ID, EMPLOYEE_ID, EMPLOYEE_NAME, "
            "EMPLOYEE_TEXT_FIELD8, CREATE_NAME) "
            "VALUES ('001', 'E1', '001', '张老师', '12345', '教务员')");
        TStaffRollForm form(m_main.get());
        form.show();
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_FIELD_TABLE"), 20);
        // The department, first in the columns, stands after the name in the list.
        QCOMPARE(VisibleCaptions(form.DBGrid1).mid(0, 4),
                 (QStringList{"教师编号", "教师姓名", "任职部门", "性别"}));
        QVERIFY(VisibleCaptions(form.DBGrid1).contains("联系电话"));
        QCOMPARE(form.Query->RecordCount(), 1);
        QCOMPARE(form.Query->FieldByName("COMPANY_DEPT_NAME")->AsString(), QStringLiteral("教务处"));
        m_db->exec(
            "INSERT INTO SYS_EMPLOYEE_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME, FIELD_WIDTH) "
            "VALUES ('U01', 'StaffRollForm', 'DBGrid1', 'EMPLOYEE_ID', 20), "
            "('U02', 'StaffRollForm', 'DBGrid1', 'EMPLOYEE_NAME', 30)");

        // Slot 15's caption cleared in its dialog, the member's telephone number agreed to go
        // with it: its row goes.
        messages.answer({true});
        WhenModal<TSlotDesignerForm>([](TSlotDesignerForm* designer) {
            QCOMPARE(designer->SpeedButton(15)->text(), QStringLiteral("联系电话"));
            WhenModal<TSlotDialogForm>([](TSlotDialogForm* dialog) {
                dialog->QVEdit1->clear();
                click(dialog->Button_ok);
            });
            click(designer->SpeedButton(15));
            QVERIFY(designer->Changed);
            click(designer->Button_Close);
        });
        click(form.Button_Other);

        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_FIELD_TABLE"), 19);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_EMPLOYEE_DBGRID_TABLE"), 0);
        QVERIFY(!VisibleCaptions(form.DBGrid1).contains("联系电话"));
        QVERIFY(VisibleCaptions(form.DBGrid1).contains("教师姓名"));
        QVERIFY(form.Query->Active());
        QCOMPARE(form.Query->RecordCount(), 1);
        QCOMPARE(messages.texts(),
                 QStringList{"“联系电话”有1条记录填有数据，删除该字段将清除这些数据，是否删除 ?"});
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_EMPLOYEE_TABLE WHERE EMPLOYEE_TEXT_FIELD8 IS NULL"), 1);
    }
};

QV_TEST_MAIN(TestFieldCatalogue)
#include "tst_fieldcatalogue.moc"
