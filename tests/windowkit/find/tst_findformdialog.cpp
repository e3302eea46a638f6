/*
 * Opens the multi-condition find window through TFindFormDialog and checks the conditions it hands
 * back. A test sets up m_find, arms a lambda with WhenModal and calls Execute(), which shows the
 * window and returns whether it was accepted. Inside the lambda a field, an operator and a value
 * are chosen and DownButton turns them into two matching entries: a readable line in ListBox1 and
 * an SQL fragment in SQLList. Afterwards the fragments are read from m_find and mostly run through
 * FindFixture::rows(), so a condition is judged by the row numbers it selects.
 */
#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/SelectDateUnit.h"
#include "tests/support/FindFixture.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"
#include "windowkit/find/FindFormDialogUnit.h"
#include "windowkit/find/QVFindFormUnit.h"

#include <QCalendarWidget>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

// The multi-condition find window driven as a user does: conditions added with 并且 and 或者,
// one removed, OK; all data; cancel; refusals; the value editors that a field shows; the date
// picker and the owner's pop-ups. The conditions handed back are run on a small table.

using TestInput::click;

namespace {

const QString WrongDate = QStringLiteral("错误的日期格式,正确的日期格式如2000年8月8日是:“2000-08-08”");

// Gives the readable side of the conditions; the SQL side is compared separately through
// form->SQLList.
QStringList lines(TQVFindForm* form) {
    QStringList texts;
    for (int i = 0; i < form->ListBox1->count(); ++i)
        texts << form->ListBox1->item(i)->text();
    return texts;
}

// Chooses the field and the operator only. The caller still has to enter a value and click
// DownButton. The field comes first because the choice of field decides which operators are
// offered.
void add(TQVFindForm* form, const QString& field, const QString& op) {
    TestInput::choose(form->ComboBox1, field);
    TestInput::choose(form->ComboBox2, op);
}

} // namespace

// QObject has to stay the first base class for moc. The fixture base supplies m_find, m_messages
// and the calls that open and close the tables and the dialog.
class TestFindFormDialog : public QObject, FindFixture::DialogTest<TFindFormDialog> {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { openTables(); }
    void cleanupTestCase() { closeTables(); }
    // Runs before each test, and for a data-driven test before each data row, while the tables are
    // opened once for the whole class.
    void init() {
        startDialog();
        m_find->Caption = QStringLiteral("学生资料");
    }
    void cleanup() { finishDialog(); }

    void threeConditionsRemoveTheFirstThenOk();
    void connectiveIsRequiredFromTheSecondCondition();
    void allDataEmptiesTheListForTheNextFind();
    void cancelKeepsTheConditionsForTheNextFind();
    void allDataButtonOnlyWhenOffered();
    void badDateGivesTheFormatPromptAndNoCondition();
    void okWithoutConditionsSaysSo();
    void datePickerFillsTheValueBox();
    void popupKeyIsComparedAndMayNotChange();
    void listFieldIsFilledByTheOwner();
    void lockedOperatorReadsEqual();
    void fieldShowsItsEditor_data();
    void fieldShowsItsEditor();
    void enterMovesPastHiddenEditors();
    void presetFieldAndOperator();
    void render();
};

void TestFindFormDialog::threeConditionsRemoveTheFirstThenOk() {
    WhenModal<TQVFindForm>([this](TQVFindForm* form) {
        QCOMPARE(form->windowTitle(), QString("学生资料查找窗口"));
        QVERIFY(!form->SureButton->isEnabled());

        add(form, "姓名", "相似");
        TestInput::typeText(form->TextEdit, "张");
        // The first condition needs no connective, so neither 并且 nor 或者 is clicked before it.
        click(form->DownButton);

        add(form, "性别", "等于");
        TestInput::choose(form->ComboBox3, "男");
        click(form->AndButton);
        click(form->DownButton);

        add(form, "成绩", "小于等于");
        TestInput::typeText(form->TextEdit, "10");
        click(form->OrButton);
        click(form->DownButton);

        QCOMPARE(lines(form), (QStringList{" 姓名 相似 张", " 并且 性别 等于 男", " 或着 成绩 小于等于 10"}));
        // 相似 wraps the value in % signs, text is quoted and the number 10 is not. From the second
        // fragment on, the connective is part of the fragment, so joining them without a separator
        // gives a full condition.
        QCOMPARE(form->SQLList,
                 (QStringList{"A.NAME Like  '%张%'", " and A.SEX =  '男'", " or A.SCORE <=  10"}));
        // "and" binds before "or", as the list window reads the fragments in one bracket.
        QCOMPARE(FindFixture::rows("(" + form->SQLList.join("") + ")"), (QList<int>{1, 4}));
        QVERIFY(form->SureButton->isEnabled());

        QVERIFY(!form->ClearButton->isEnabled());
        // Removing needs a selected line: ClearButton is locked before this click and again once
        // the line is gone.
        TestInput::clickItem(form->ListBox1, 0);
        QVERIFY(form->ClearButton->isEnabled());
        click(form->ClearButton);
        QVERIFY(!form->ClearButton->isEnabled());
        // The second condition is now the first and must lose its 并且 in both lists, or the
        // finished condition would start with "and".
        QCOMPARE(lines(form), (QStringList{" 性别 等于 男", " 或着 成绩 小于等于 10"}));

        QTest::keyClick(form->ComboBox1, Qt::Key_F3);
    });
    // Execute() blocks while the window is open, so the lambda has to be armed before this call.
    QVERIFY(m_find->Execute());
    QVERIFY(!m_find->GetAllData());
    QCOMPARE(m_find->GetSQLList(), (QStringList{"A.SEX =  '男'", " or A.SCORE <=  10"}));
    QCOMPARE(m_find->GetWhereText(), QString("(A.SEX =  '男' or A.SCORE <=  10)"));
    // Rows 1 and 3 are 男, and row 4 has a score of 5. Without the removed name condition row 3 now
    // counts as well.
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), (QList<int>{1, 3, 4}));
    QString text;
    m_find->GetConditionText(text);
    QCOMPARE(text, QString(" 性别 等于 男 或着 成绩 小于等于 10"));
    QVERIFY(m_messages->messages().isEmpty());
}

void TestFindFormDialog::connectiveIsRequiredFromTheSecondCondition() {
    WhenModal<TQVFindForm>([this](TQVFindForm* form) {
        add(form, "姓名", "等于");
        TestInput::typeText(form->TextEdit, "O'Brien");
        click(form->DownButton);
        // The same entry is tried again, this time without a connective. It is refused, neither
        // list grows, and the focus goes to the button that supplies what is missing.
        click(form->DownButton);
        QCOMPARE(m_messages->last(), QString("必须有一个查找逻辑"));
        QCOMPARE(form->ListBox1->count(), 1);
        QCOMPARE(form->SQLList.size(), 1);
        QCOMPARE(QApplication::focusWidget(), form->AndButton);
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    // The quote in O'Brien must be escaped in the fragment, or this statement would not run; it
    // finds row 3.
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), QList<int>{3});
}

void TestFindFormDialog::allDataEmptiesTheListForTheNextFind() {
    m_find->OffersAllData = true;
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        add(form, "姓名", "相似");
        TestInput::typeText(form->TextEdit, "张");
        click(form->DownButton);
        QVERIFY(form->AllDataButton->isVisible());
        click(form->AllDataButton);
    });
    // Leaving by the all-data button counts as accepted, but with an empty condition. GetAllData()
    // is what tells the caller that everything is wanted.
    QVERIFY(m_find->Execute());
    QVERIFY(m_find->GetAllData());
    QVERIFY(m_find->GetSQLList().isEmpty());
    QVERIFY(m_find->GetWhereText().isEmpty());

    // The same m_find is opened again: the condition added before the all-data click must not come
    // back.
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        QCOMPARE(form->ListBox1->count(), 0);
        QTest::keyClick(form->ComboBox1, Qt::Key_F12);
    });
    QVERIFY(!m_find->Execute());
}

void TestFindFormDialog::cancelKeepsTheConditionsForTheNextFind() {
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        add(form, "成绩", "等于");
        TestInput::typeText(form->TextEdit, "5");
        click(form->DownButton);
        click(form->CloseButton);
    });
    // Cancel makes Execute() return false but does not undo the condition already added; the next
    // call starts with it.
    QVERIFY(!m_find->Execute());

    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        QCOMPARE(lines(form), QStringList{" 成绩 等于 5"});
        QCOMPARE(QApplication::focusWidget(), form->ComboBox1);
        // F3 accepts the condition kept from the cancelled round, without anything new being
        // entered.
        QTest::keyClick(form->ComboBox1, Qt::Key_F3);
    });
    QVERIFY(m_find->Execute());
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), QList<int>{4});

    // New field descriptions drop the conditions.
    m_find->SetFieldsData(FindFixture::fields());
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        QCOMPARE(form->ListBox1->count(), 0);
        // The chosen field goes too, since the old choice belonged to the old descriptions.
        QCOMPARE(form->ComboBox1->currentText(), QString());
    });
    QVERIFY(!m_find->Execute());
}

void TestFindFormDialog::allDataButtonOnlyWhenOffered() {
    WhenModal<TQVFindForm>([](TQVFindForm* form) { QVERIFY(!form->AllDataButton->isVisible()); });
    QVERIFY(!m_find->Execute());
}

void TestFindFormDialog::badDateGivesTheFormatPromptAndNoCondition() {
    WhenModal<TQVFindForm>([this](TQVFindForm* form) {
        add(form, "出生日期", "大于等于");
        QVERIFY(form->DateEdit->isVisible());
        // Month and day lack their leading zeros, which is enough for the value to be refused.
        TestInput::typeText(form->DateEdit, "2000-8-8");
        click(form->DownButton);
        QCOMPARE(m_messages->texts(), QStringList{WrongDate});
        QCOMPARE(m_messages->messages().last().caption, QString("提示信息"));
        // A refused value leaves no trace: both lists stay empty, OK stays locked and the focus
        // returns to the date box for another try.
        QCOMPARE(form->ListBox1->count(), 0);
        QVERIFY(form->SQLList.isEmpty());
        QVERIFY(!form->SureButton->isEnabled());
        QCOMPARE(QApplication::focusWidget(), form->DateEdit);

        form->DateEdit->clear();
        TestInput::typeText(form->DateEdit, "2000-08-08");
        click(form->DownButton);
        QCOMPARE(lines(form), QStringList{" 出生日期 大于等于 2000-08-08"});
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    // Row 2 is dated 1999-12-31 and falls outside; rows 1 and 3 are on or after 2000-08-08.
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), (QList<int>{1, 3}));
}

void TestFindFormDialog::okWithoutConditionsSaysSo() {
    WhenModal<TQVFindForm>([this](TQVFindForm* form) {
        // OK is locked while the list is empty, yet F3 still reaches the check and must answer
        // with the message instead of closing.
        QTest::keyClick(form->ComboBox1, Qt::Key_F3);
        QCOMPARE(m_messages->last(), QString("没有查找表达式"));
        QVERIFY(form->isVisible());
        QTest::keyClick(form->ComboBox1, Qt::Key_F12);
    });
    QVERIFY(!m_find->Execute());
}

void TestFindFormDialog::datePickerFillsTheValueBox() {
    // The bytes are in blue, green, red order: 00 blue, FF green and FF red give yellow. Read as
    // red, green, blue, the same number would be cyan. The colour has to reach the calendar of the
    // date picker.
    m_find->Color = 0x00FFFF;
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        add(form, "出生日期", "等于");
        // Armed inside the outer lambda because the picker opens on top of the find window, and
        // before the Enter key that brings it up.
        WhenModal<TDateForm>([](TDateForm* picker) {
            QCOMPARE(picker->windowTitle(), QString("日期选择窗口"));
            QCOMPARE(picker->button_ok->text(), QString("确认[F3]"));
            QCOMPARE(picker->button_close->text(), QString("关闭[F12]"));
            QCOMPARE(picker->Calendar->palette().color(QPalette::Base), QColor(Qt::yellow));
            picker->Calendar->setSelectedDate(QDate(1999, 12, 31));
            click(picker->button_ok);
        });
        // Enter in the value box works as its button.
        form->DateEdit->setFocus();
        QTest::keyClick(form->DateEdit, Qt::Key_Return);
        QCOMPARE(form->DateEdit->text(), QString("1999-12-31"));
        click(form->DownButton);
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), QList<int>{2});
}

void TestFindFormDialog::popupKeyIsComparedAndMayNotChange() {
    QStringList asked;
    // The owner's pop-up answers through its reference parameters: value is the text shown in the
    // box, id is what the SQL compares. It is called with the text typed so far, which is why 一
    // appears in the record.
    m_find->PopupWindow = [&asked](QString& value, QString& id, QString& fieldName, const QString& caption) {
        asked << fieldName + ":" + caption + ":" + value;
        value = QStringLiteral("一班");
        id = QStringLiteral("1");
    };
    WhenModal<TQVFindForm>([this, &asked](TQVFindForm* form) {
        add(form, "班级", "等于");
        TestInput::typeText(form->DateEdit, "一");
        click(form->DateEdit->Button());
        QCOMPARE(asked, QStringList{"CLASS_NAME:班级:一"});
        QCOMPARE(form->DateEdit->text(), QString("一班"));

        // Typing after the pick makes the text differ from what the pop-up returned, so it no
        // longer stands for id 1 and the condition is refused.
        TestInput::typeText(form->DateEdit, "二");
        click(form->DownButton);
        QCOMPARE(m_messages->last(), QString("选择出来的值不能改变"));
        QCOMPARE(form->ListBox1->count(), 0);

        // A second pick brings text and id back into agreement.
        click(form->DateEdit->Button());
        click(form->DownButton);
        QCOMPARE(lines(form), QStringList{" 班级 等于 一班"});
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    // The name is shown but the key is compared: CLASS_NAME was passed to the pop-up, CLASS_ID = 1
    // comes out.
    QCOMPARE(m_find->GetSQLList(), QStringList{"A.CLASS_ID =  1"});
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), (QList<int>{1, 3}));
}

void TestFindFormDialog::listFieldIsFilledByTheOwner() {
    // Called with the column of the chosen list field and the box to fill. It must have filled the
    // box by the time the field is chosen, as the count of 2 is read straight after that.
    m_find->SelectSQL = [](QString& column, QComboBox* box) {
        QSqlQuery query = OpenSqlQuery(TSession::MainDatabaseName,
                                       "SELECT DISTINCT " + column + " FROM T_FIND ORDER BY " + column);
        FillComboFromField(box, query, column);
    };
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        add(form, "班级编号", "不等于");
        QVERIFY(form->ComboBox3->isVisible());
        QCOMPARE(form->ComboBox3->count(), 2);
        TestInput::choose(form->ComboBox3, "2");
        click(form->DownButton);
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    // The classes are 1 and 2, so "not 2" leaves the rows of class 1, the same two that the pop-up
    // test finds.
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), (QList<int>{1, 3}));
}

void TestFindFormDialog::lockedOperatorReadsEqual() {
    // Builds a description with just the parts these two fields need. They differ in the last
    // argument, and with it in when the operator box is locked.
    auto describe = [](const char* column, const char* caption, const char* code) {
        TFieldsData f;
        f.FieldName = QString::fromUtf8(column);
        f.Caption = QString::fromUtf8(caption);
        f.Kind = QStringLiteral("C");
        f.FindType = QString::fromUtf8(code);
        f.TableAlias = QStringLiteral("A");
        return f;
    };
    m_find->SetFieldsData(
        TFieldsDataArray{describe("NAME", "姓名条件", "BF"), describe("CLASS_ID", "班级条件", "BS")});
    // The owner's pop-ups: a template for the name, a whole condition for the class.
    m_find->PopupWindow = [](QString& value, QString& id, QString& fieldName, const QString&) {
        if (fieldName == "NAME") {
            value = QStringLiteral("张");
            // The * marks where the finished comparison goes and the closing @ is taken off. With
            // 张 and 相似 the inner part becomes WHERE A.NAME Like  '%张%' AND SEX = '男'.
            id = QStringLiteral("A.ID IN (SELECT ID FROM T_FIND WHERE * AND SEX = '男')@");
        } else {
            value = QStringLiteral("二班");
            // There is no * here, so the text goes into the list unchanged, with only the
            // connective in front.
            id = QStringLiteral("A.CLASS_ID = 2");
        }
    };
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        TestInput::choose(form->ComboBox1, "姓名条件");
        QCOMPARE(form->ComboBox2->currentText(), QString("等于"));
        QVERIFY(form->ComboBox2->isEnabled());
        // The value box cannot be typed into, so the value has to come from the pop-up.
        QVERIFY(form->DateEdit->ReadOnly());
        // Chosen before the pop-up is opened, because the operator box is locked once the template
        // has been used.
        TestInput::choose(form->ComboBox2, "相似");
        click(form->DateEdit->Button());
        click(form->DownButton);
        // The template ends in "@": 等于 is fixed, the comparison kept the chosen 相似.
        QVERIFY(!form->ComboBox2->isEnabled());

        TestInput::choose(form->ComboBox1, "班级条件");
        QVERIFY(!form->ComboBox2->isEnabled());
        click(form->DateEdit->Button());
        click(form->OrButton);
        click(form->DownButton);
        // The line reads 等于 although the SQL compares with Like. The second line also has two
        // blanks after its connective, and the comparison is exact.
        QCOMPARE(lines(form), (QStringList{" 姓名条件 等于 张", " 或着  班级条件 等于 二班"}));
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    QCOMPARE(m_find->GetSQLList(),
             (QStringList{"A.ID IN (SELECT ID FROM T_FIND WHERE A.NAME Like  '%张%' AND SEX = '男')",
                          " or A.CLASS_ID = 2"}));
    // Row 1 is in class 1, so only the template can select it. Row 2 is not 男, so only the class
    // condition can.
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), (QList<int>{1, 2, 4}));
}

void TestFindFormDialog::fieldShowsItsEditor_data() {
    // The columns are the field to choose, the one editor that may be visible, the operators
    // offered and the list entries. The entries are compared only where the editor is ComboBox3.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("editor");
    QTest::addColumn<QStringList>("operators");
    QTest::addColumn<QStringList>("items");

    const QStringList all{"相似", "等于", "不等于", "小于等于", "大于等于"};
    const QStringList noLike{"等于", "不等于", "小于等于", "大于等于"};
    QTest::newRow("text") << "姓名"
                          << "TextEdit" << all << QStringList();
    QTest::newRow("number: no 相似") << "成绩"
                                     << "TextEdit" << noLike << QStringList();
    QTest::newRow("fixed list") << "性别"
                                << "ComboBox3" << noLike << QStringList{"男", "女"};
    QTest::newRow("date") << "出生日期"
                          << "DateEdit" << noLike << QStringList();
    // This field needs two boxes. The row names YearEdit, and the test expects MonthEdit to be
    // shown and hidden along with it.
    QTest::newRow("year and month by the find caption") << "出生年月"
                                                        << "YearEdit" << noLike << QStringList();
    QTest::newRow("pop-up key") << "班级"
                                << "DateEdit" << noLike << QStringList();
}

void TestFindFormDialog::fieldShowsItsEditor() {
    QFETCH(QString, field);
    QFETCH(QString, editor);
    QFETCH(QStringList, operators);
    QFETCH(QStringList, items);

    WhenModal<TQVFindForm>([&](TQVFindForm* form) {
        // Another field first: its set-up must not stay behind.
        TestInput::choose(form->ComboBox1, field == "姓名" ? "成绩" : "姓名");
        TestInput::choose(form->ComboBox1, field);
        // Tests all four editors, not just the expected one, so an editor left over from the
        // previous field is noticed.
        for (const char* name : {"TextEdit", "YearEdit", "DateEdit", "ComboBox3"})
            QCOMPARE(TestInput::part<QWidget>(form, QString::fromLatin1(name))->isVisible(), editor == name);
        QCOMPARE(form->MonthEdit->isVisible(), editor == "YearEdit");
        QStringList offered;
        for (int i = 0; i < form->ComboBox2->count(); ++i)
            offered << form->ComboBox2->itemText(i);
        QCOMPARE(offered, operators);
        QStringList listed;
        for (int i = 0; i < form->ComboBox3->count(); ++i)
            listed << form->ComboBox3->itemText(i);
        if (editor == "ComboBox3")
            QCOMPARE(listed, items);
    });
    QVERIFY(!m_find->Execute());
}

void TestFindFormDialog::enterMovesPastHiddenEditors() {
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        TestInput::choose(form->ComboBox1, "姓名");
        QTest::keyClick(form->ComboBox1, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->ComboBox2);
        // Enter must land on the editor that is visible for this field; 姓名 shows only TextEdit.
        QTest::keyClick(form->ComboBox2, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), form->TextEdit);
    });
    QVERIFY(!m_find->Execute());
}

void TestFindFormDialog::presetFieldAndOperator() {
    m_find->FieldIndex = 2; // 成绩
    // Both presets count from 0 and must be set before Execute(). Index 3 applies to the list of
    // the preset field: for 成绩 it is 大于等于, while in the five operators of a text field it would be
    // 小于等于.
    m_find->ConnectionIndex = 3;
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        QCOMPARE(form->ComboBox1->currentText(), QString("成绩"));
        // The number field has no 相似: the fourth item is 大于等于.
        QCOMPARE(form->ComboBox2->currentText(), QString("大于等于"));
        TestInput::typeText(form->TextEdit, "75.5");
        click(form->DownButton);
        click(form->SureButton);
    });
    QVERIFY(m_find->Execute());
    // The decimal value must go through as a number: rows 1 and 2 reach 75.5, row 4 with its 5
    // does not.
    QCOMPARE(FindFixture::rows(m_find->GetWhereText()), (QList<int>{1, 2}));
}

void TestFindFormDialog::render() {
    WhenModal<TQVFindForm>([](TQVFindForm* form) {
        add(form, "姓名", "相似");
        TestInput::typeText(form->TextEdit, "张");
        click(form->DownButton);
        add(form, "性别", "等于");
        TestInput::choose(form->ComboBox3, "男");
        click(form->AndButton);
        click(form->DownButton);
        // The third condition is only chosen, not added, so the picture shows two finished lines
        // and the editor of a pop-up field.
        add(form, "班级", "等于");
        QVERIFY(form->grab().save(TestFiles::picturePath("qv_TQVFindForm.png")));
    });
    QVERIFY(!m_find->Execute());
}

QV_TEST_QVAPP_MAIN(TestFindFormDialog)

#include "tst_findformdialog.moc"
