#pragma once

#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TQuery.h"
#include "reports/TReportDescription.h"
#include "reports/TReportTemplate.h"
#include "scores/EditStudentsSubjectFormUnit.h"
#include "scores/SelectStudentsSubjectFormUnit.h"
#include "scores/StudentsSubjectSumFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QApplication>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <memory>

// What the tests of the score windows share: the school of SchoolFixture with a second school
// year, 2027 (year 002, one class), to which 王五 has moved on (三班), 张三 and 李四 staying in
// 一班 of 2026; the clerk logged on (an administrator unless told otherwise);
// the students as the students list hands them over, and the score window opened on them; the
// score statistics as the main menu opens them.
namespace ScoresFixture {

using SchoolFixture::click;

// Answers every sort question with its first choice, and keeps the choices each offered.
class SortQuestions {
public:
    SortQuestions() {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            auto* sort = qobject_cast<TSelectItemForm*>(QApplication::activeModalWidget());
            if (!sort || !sort->isVisible())
                return;
            QStringList choices;
            for (int i = 0; i < sort->RadioGroup->Count(); ++i)
                choices << sort->RadioGroup->Button(i)->text();
            m_offered << choices;
            click(sort->Button_ok);
        });
        m_poll.start();
    }
    int asked() const { return int(m_offered.size()); }
    // The choices of each question in turn, as the chooser shows them.
    const QList<QStringList>& offered() const { return m_offered; }

private:
    QTimer m_poll;
    QList<QStringList> m_offered;
};

// The statistics' start: the school year chosen at the show (empty: the chooser cancelled),
// then the find window answered with all data or closed.
inline void answerStatisticsStartUp(const QString& year, bool allData) {
    WhenModal<TSelectStudentsYearRootForm>([year, allData](TSelectStudentsYearRootForm* chooser) {
        WhenModal<TQVFindForm>(
            [allData](TQVFindForm* find) { click(allData ? find->AllDataButton : find->CloseButton); });
        if (year.isEmpty()) {
            chooser->reject();
            return;
        }
        chooser->QVTreeView->setCurrentItem(chooser->QVTreeView->FindNodeByKey(year));
        click(chooser->Button_ok);
    });
}

// The score statistics shown over the main window as the menu shows them, the start answered as
// above.
inline std::unique_ptr<TStudentsSubjectSumForm> ShowStatistics(QWidget* main, const QString& year,
                                                               bool allData) {
    answerStatisticsStartUp(year, allData);
    auto statistics = std::make_unique<TStudentsSubjectSumForm>(main);
    statistics->show();
    return statistics;
}

// The clerk's rights in the score statistics: edit, browse and print.
inline void grantStatistics(const TestDatabase& db) {
    db.grant("U01", "学生成绩统计查询",
             {.Add = "否", .Edit = "是", .Browse = "是", .Print = "是", .Verify = "否"});
}

class ScoresWindowTest : public SchoolFixture::ClerkTest {
protected:
    std::unique_ptr<TQuery> m_students;
    std::unique_ptr<TQuery> m_classes;
    std::unique_ptr<TSelectStudentsSubjectForm> m_form;
    std::unique_ptr<TStudentsSubjectSumForm> m_sum;

    // primarySchool: the option "小学".
    void openSchool(bool primarySchool = true, bool administrator = true) {
        logOn(administrator);
        m_db->exec(
            QStringLiteral("INSERT OR REPLACE INTO SYS_ID_TABLE (NAME_ID, AUTO_ID) VALUES ('小学', '%1')")
                .arg(primarySchool ? QStringLiteral("是") : QStringLiteral("否")));
        SchoolFixture::addClasses(*m_db);
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('002', 'G001', '2027学年', 2), ('002001', '002', '一年级', 1), "
            "('002001001', '002001', '三班', 1)");
        SchoolFixture::addStudents(*m_db);
        m_db->exec(
            "UPDATE QV_STUDENTS_TABLE SET YEAR_CLASS_ID = '002001001' WHERE STUDENTS_RECORD_ID = 'E3'");
    }
    void closeSchool() {
        m_sum.reset();
        m_form.reset();
        m_students.reset();
        m_classes.reset();
        logOff();
    }

    // The score window on the students list's first student, with the rights of the score
    // program, in the window and in the rights table: add, edit and print as given.
    TSelectStudentsSubjectForm& openScores(bool add = true, bool edit = true, bool print = true) {
        m_students = std::make_unique<TQuery>();
        m_students->SetSQLText(
            "SELECT S.*, C.YEAR_CLASS_NAME AS CLASS_NAME FROM QV_STUDENTS_TABLE S, "
            "QV_YEAR_CLASS_TABLE C WHERE S.YEAR_CLASS_ID = C.YEAR_CLASS_ID ORDER BY S.STUDENTS_ID");
        m_students->Open();
        m_classes = std::make_unique<TQuery>();
        m_classes->SetSQLText("SELECT * FROM QV_YEAR_CLASS_TABLE");
        m_classes->Open();
        m_form = std::make_unique<TSelectStudentsSubjectForm>(m_main.get());
        m_form->MasterDataSet = m_students.get();
        m_form->YearClassDataSet = m_classes.get();
        m_form->Rights = TRights{.Add = add, .Edit = edit, .Browse = true, .Print = print, .Found = true};
        // The score records' documents and pictures ask the program's rights themselves.
        const auto yesNo = [](bool given) { return given ? QStringLiteral("是") : QStringLiteral("否"); };
        m_db->grant("U01", "学生成绩录入编辑",
                    {.Add = yesNo(add), .Edit = yesNo(edit), .Browse = "是", .Print = yesNo(print)});
        m_form->show();
        return *m_form;
    }

    // The score statistics with the clerk's rights of the program (edit, browse and print), on
    // the school year and the find as answered; the sort questions are the caller's to answer.
    TStudentsSubjectSumForm& openSum(const QString& year, bool allData) {
        grantStatistics(*m_db);
        m_sum = ShowStatistics(m_main.get(), year, allData);
        return *m_sum;
    }

    // Adds a record through the editor: the term, then scores typed into their slots' edits.
    void addRecord(TSelectStudentsSubjectForm& list, const QString& term, const QStringList& scores) {
        WhenModal<TEditStudentsSubjectForm>([&](TEditStudentsSubjectForm* editor) {
            QWidget* termControl = TestInput::part<QWidget>(editor, "QVDBComboEdit_SUBJECT_YEAR_FIELD");
            if (termControl->y() > 200)
                termControl = TestInput::part<QWidget>(editor, "QVDBEdit_SUBJECT_YEAR_FIELD");
            TestInput::typeInto(termControl, term);
            for (const QString& score : scores)
                TestInput::typeInto(TestInput::part<QWidget>(editor, "QVDBEdit_" + score.section('=', 0, 0)),
                                    score.section('=', 1));
            TestInput::press(editor, Qt::Key_F8);
            QVERIFY(!editor->ShowDataSet->Editing());
            click(editor->button_close);
        });
        click(list.button_add);
    }

    // The office's own template of a score screen, as the designer writes one: a title, then
    // 学期, 语文, 数学 and 总分 under their heads, registered under the screen's key with the kind
    // ("M", "MD") the screen's chooser gives it.
    void ownScoreTemplate(const QString& screen, const QString& kind, const QString& id) {
        GDataBasePath = m_db->databaseFolder();
        QString description =
            QStringLiteral("paper A4\nline 40\n  cell 400 noborder bold size=16 | 成绩单\n");
        for (const QString& cells : {QStringLiteral("%1"), QStringLiteral("[%1]")}) {
            description += QStringLiteral("line 26\n");
            for (const QString& caption : {QStringLiteral("学期"), QStringLiteral("语文"),
                                           QStringLiteral("数学"), QStringLiteral("总分")})
                description += QStringLiteral("  cell 100 | ") + cells.arg(caption) + QLatin1Char('\n');
        }
        TReportDescription::Parse(description)->SaveToFile(GDataBasePath + QLatin1Char('/') + id);
        m_db->exec(QStringLiteral("INSERT INTO SYS_PRINT_NAME_TABLE (PRINT_INDEX, PRINT_ID, PRINT_TYPE, "
                                  "PRINT_NAME) VALUES ('%1', '%2', '%3', '成绩单')")
                       .arg(screen, id, kind));
    }

    // The year's score sheet rows straight into the table: "FIELD_NAME:find type:caption:slot".
    void sheet(const QString& year, const QStringList& rows) {
        for (const QString& row : rows) {
            const QStringList parts = row.split(QLatin1Char(':'));
            const bool score = parts.at(0).startsWith(QLatin1String("SUBJECT_NUMBER_FIELD"));
            m_db->exec(
                QStringLiteral(
                    "INSERT INTO SYS_STUDENTS_SUBJECT_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, "
                    "FIELD_FIND_TYPE, FIELD_DISPLAY_NAME, FIELD_ORDER, FIELD_TYPE, FIELD_DISPLAY_WIDTH) "
                    "VALUES ('%1', '%2', '%3', '%4', %5, '%6', 10)")
                    .arg(year, parts.at(0), parts.at(1), parts.at(2),
                         parts.at(3).isEmpty() ? QStringLiteral("NULL") : parts.at(3),
                         score ? QStringLiteral("Float") : QStringLiteral("String")));
        }
    }
};

} // namespace ScoresFixture
