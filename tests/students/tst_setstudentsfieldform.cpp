#include "students/SetStudentsFieldFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"
#include "records/catalogue/FieldCatalogue.h"
#include "students/SelectStudentsExcelFieldFormUnit.h"
#include "students/SelectStudentsFieldFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "students/profiles/StudentsCatalogueProfile.h"
#include "tests/records/support/SlotDesignerTest.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/GridCaptions.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"
#include "windowkit/forms/QVRadioGroup.h"

#include <QCheckBox>
#include <QDebug>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

// The layout designer of the student record as an administrator uses it: from the students
// window's settings button, slot by slot through the slot dialog, and back to a list that
// follows the new catalogue; the students' default catalogue and its own slots. What every
// member's designer does is tested with the kit's designer
// (tests/records/slots/tst_slotdesignerform.cpp).

using TestInput::click;

class TestSetStudentsFieldForm : public QObject,
                                 StudentsFixture::StudentsWindowTest,
                                 SlotDesignerTest<TSetStudentsFieldForm, TSelectStudentsFieldForm> {
    Q_OBJECT

    void addSchool() {
        m_db->grant("U01", "学生资料录入编辑",
                    {.Add = "是", .Edit = "是", .Browse = "是", .Print = "是", .Verify = "是"});
        m_db->exec(
            "INSERT INTO QV_YEAR_CLASS_TABLE (YEAR_CLASS_ID, PRIOR_ID, YEAR_CLASS_NAME, ORDER_ID) VALUES "
            "('001', 'G001', '2026学年', 1), ('001001', '001', '一年级', 1), "
            "('001001001', '001001', '一班', 1), ('001001002', '001001', '二班', 2)");
        m_db->exec("INSERT INTO QV_STUDENTS_TABLE (STATUS, STUDENTS_ID, STUDENTS_NAME, YEAR_CLASS_ID, "
                   "STUDENTS_RECORD_ID) "
                   "VALUES ('未审核', '00001', '张三', '001001001', 'E1'), ('已审核', '00002', '李四', "
                   "'001001001', 'E2'), "
                   "('未审核', '00003', '王五', '001001002', 'E3')");
    }

    // The default catalogue of school year 001, as the students window writes it.
    void addCatalogue() {
        SeedCatalogue(TDatabase::byName(TSession::MainDatabaseName), StudentsCatalogueProfile(),
                      QStringLiteral("001"));
    }

public:
    // The designer over the year's catalogue, as the students window hands it over.
    TestSetStudentsFieldForm()
        : SlotDesignerTest(QStringLiteral("SYS_STUDENTS_FIELD_TABLE"), QStringLiteral("001")) {}

private Q_SLOTS:
    void init() {
        openSchool();
        addSchool();
    }
    void cleanup() {
        m_form.reset();
        closeCatalogue();
        logOff();
    }

    // The whole road: slot 8 defined as the native place from the students window; the row is
    // written, the preview stands in slot 8, and the list afterwards shows the same class with
    // the new column, offers it as a sort key, and has dropped every user's stored layout of
    // the year.
    void nativePlaceThroughTheStudentsWindow() {
        MessageRecorder messages;
        TStudentsForm& form = open();
        select(QStringLiteral("001001001"));
        QCOMPARE(form.Query->RecordCount(), 2);
        QVERIFY(form.Button_Other->isVisible());
        m_db->exec(
            "INSERT INTO SYS_STUDENTS_DBGRID_TABLE (USE_ID, FORM_NAME, DBGRID_NAME, FIELD_NAME) VALUES "
            "('U02', '001', 'DBGrid1', 'STUDENTS_NAME')");

        QString button8;
        QRect place;
        int twinTop = 0;
        bool front = false;
        WhenModal<TSetStudentsFieldForm>([&](TSetStudentsFieldForm* designer) {
            editSlot(*designer, 8, [](TSelectStudentsFieldForm* dialog) {
                FillSlotDialog(
                    dialog, {QStringLiteral("籍贯"), QStringLiteral("5字符字段"), ChooseInputText(), true});
                click(dialog->Button_ok);
            });
            button8 = designer->SpeedButton(8)->text();
            QWidget* control = designer->Panel3->findChild<QWidget*>("QVDBComboEdit_STUDENTS_TEXT_FIELD5");
            place = control->geometry();
            twinTop = designer->Panel3->findChild<QWidget*>("QVDBEdit_STUDENTS_TEXT_FIELD5")->y();
            front = designer->Panel3->children().last() == control;
            click(designer->Button_Close);
        });
        click(form.Button_Other);

        QCOMPARE(row("STUDENTS_TEXT_FIELD5"), QString("籍贯/String/50/20/DT/是/8"));
        QCOMPARE(m_db->value("SELECT YEAR_CLASS_ID FROM SYS_STUDENTS_FIELD_TABLE WHERE FIELD_NAME = "
                             "'STUDENTS_TEXT_FIELD5'")
                     .toString(),
                 QString("001"));
        QCOMPARE(button8, QString("籍贯"));
        QCOMPARE(place, QRect(668, 30, 135, 20));
        QCOMPARE(twinTop, 1000);
        QVERIFY(front);

        QCOMPARE(m_db->count("SELECT COUNT(*) FROM SYS_STUDENTS_DBGRID_TABLE WHERE FORM_NAME = '001'"), 0);
        QVERIFY(!form.BusyPanel()->isVisible());
        QVERIFY(VisibleCaptions(form.Grid()).contains("籍贯"));
        QCOMPARE(form.Query->RecordCount(), 2);
        QCOMPARE(form.Query->FieldByName("STUDENTS_NAME")->AsString(), QString("张三"));
        QCOMPARE(form.Columns().SortCaptions, QStringList({"学号", "姓名", "出生日期", "籍贯", "序号"}));
        QCOMPARE(messages.texts(), QStringList());

        // The sort chooser offers it when the list is next sorted anew.
        QStringList offered;
        WhenModal<TSelectItemForm>([&offered](TSelectItemForm* sort) {
            for (int i = 0; i < sort->RadioGroup->Count(); ++i)
                offered << sort->RadioGroup->Button(i)->text();
            click(sort->Button_ok);
        });
        WhenModal<TQVFindForm>([](TQVFindForm* find) { click(find->AllDataButton); });
        click(form.button_find);
        QVERIFY2(offered.contains("按籍贯排序"), qPrintable(offered.join(',')));
    }

    // A catalogue's caption as long as offices name their fields shows whole on its slot's
    // button, clear of the preview box the button runs up to, in every column.
    void longCaptionsShowWhole_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("slot");
        QTest::newRow("6 characters, first column") << "家庭详细住址" << 5;
        QTest::newRow("8 characters, second column") << "户口所在地派出所" << 6;
        QTest::newRow("10 characters, third column") << "监护人工作单位及职务" << 7;
    }
    void longCaptionsShowWhole() {
        QFETCH(QString, caption);
        QFETCH(int, slot);
        addCatalogue();
        QCOMPARE(
            m_db->count(QString("SELECT COUNT(*) FROM SYS_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = '001' "
                                "AND FIELD_ORDER = %1")
                            .arg(slot)),
            1);
        m_db->exec(
            QString("UPDATE SYS_STUDENTS_FIELD_TABLE SET FIELD_DISPLAY_NAME = '%1' WHERE YEAR_CLASS_ID = "
                    "'001' AND FIELD_ORDER = %2")
                .arg(caption)
                .arg(slot));
        auto form = designer();
        TSlotCaptionButton* button = form->SpeedButton(slot);
        QCOMPARE(button->text(), caption);
        const QRect room = button->CaptionRect();
        const QRect drawn = QFontMetrics(button->CaptionFont())
                                .boundingRect(room, Qt::AlignCenter | Qt::TextWordWrap, caption);
        QVERIFY2(room.contains(drawn),
                 qPrintable(QDebug::toString(drawn) + " outside " + QDebug::toString(room)));
        const QRect shown(button->mapToParent(room.topLeft()), room.size());
        for (QWidget* box :
             button->parentWidget()->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
            if (box != button && !qobject_cast<QToolButton*>(box) && box->isVisible())
                QVERIFY2(!box->geometry().intersects(shown),
                         qPrintable(box->objectName() + " over the caption"));
        }
        if (const QString folder = qEnvironmentVariable("QV_GRAB_DIR"); !folder.isEmpty())
            QVERIFY(form->grab().save(folder + "/designer-" + QString::number(caption.size()) + ".png"));
    }

    // A caption is stored as typed, quotes and all, with the blanks around it removed.
    void captionWithQuotes() {
        MessageRecorder messages;
        addCatalogue();
        auto form = designer();
        editSlot(*form, 10, [](TSelectStudentsFieldForm* dialog) {
            FillSlotDialog(dialog,
                           {QStringLiteral(" 家长'电话\" "), QStringLiteral("9字符字段"), DirectInputText()});
            click(dialog->Button_ok);
        });
        QCOMPARE(row("STUDENTS_TEXT_FIELD9"), QString("家长'电话\"/String/50/20/T/否/10"));
        QCOMPARE(form->SpeedButton(10)->text(), QString("家长'电话\""));
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_TEXT_FIELD9")->geometry(), QRect(264, 50, 135, 20));
        QCOMPARE(messages.texts(), QStringList());

        // A caption takes at most 12 bytes: six Chinese characters.
        editSlot(*form, 11, [](TSelectStudentsFieldForm* dialog) {
            FillSlotDialog(
                dialog, {QStringLiteral("一二三四五六七"), QStringLiteral("10字符字段"), DirectInputText()});
            click(dialog->Button_ok);
        });
        QCOMPARE(row("STUDENTS_TEXT_FIELD10"), QString("一二三四五六/String/50/20/T/否/11"));
    }

    // A slot given another field: the old row goes and the new one is written in its place;
    // a cleared caption deletes the slot's row; Esc saves.
    void changeAndClearSlots() {
        MessageRecorder messages;
        addCatalogue();
        auto form = designer();
        editSlot(*form, 6, [](TSelectStudentsFieldForm* dialog) {
            QCOMPARE(dialog->QVComboBox1->currentText(), QString("3字符字段"));
            FillSlotDialog(dialog, {QStringLiteral("父母姓名"), QStringLiteral("3数据字段"), QString()});
            QVERIFY(!dialog->QVComboBox2->isEnabled());
            TestInput::press(dialog, Qt::Key_Escape);
        });
        QCOMPARE(row("STUDENTS_TEXT_FIELD3"), QString());
        QCOMPARE(row("STUDENTS_NUMBER_FIELD3"), QString("父母姓名/Float/0/10/T/否/6"));
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_NUMBER_FIELD3")->geometry(), QRect(264, 30, 135, 20));

        editSlot(*form, 7, [](TSelectStudentsFieldForm* dialog) {
            FillSlotDialog(dialog, {QString(), QString(), QString()});
            click(dialog->Button_ok);
            QCOMPARE(dialog->DisplayName, QString("未定义"));
            QVERIFY(dialog->FieldName.isEmpty());
        });
        QCOMPARE(row("STUDENTS_TEXT_FIELD4"), QString());
        QCOMPARE(form->SpeedButton(7)->text(), QString("未定义"));
        // The removed field's preview stays until the designer is opened again.
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_TEXT_FIELD4")->geometry(), QRect(466, 30, 135, 20));

        // The sex slot opens from a list, locked, and is saved so.
        editSlot(*form, 3, [](TSelectStudentsFieldForm* dialog) {
            QCOMPARE(dialog->QVComboBox2->currentText(), ChooseInputText());
            QVERIFY(!dialog->QVComboBox2->isEnabled());
            click(dialog->Button_ok);
        });
        QCOMPARE(row("STUDENTS_SEX"), QString("性别/String/4/2/DT/否/3"));
        QCOMPARE(preview(*form, "QVDBComboBox_STUDENTS_SEX")->geometry(), QRect(466, 10, 135, 20));

        // The number slot keeps its own caption and takes the ID defaults of the dialog.
        editSlot(*form, 1, [](TSelectStudentsFieldForm* dialog) {
            QVERIFY(!dialog->QVComboBox1->isEnabled());
            FillSlotDialog(dialog, {QStringLiteral("学籍号"), QString(), QString(), true});
            click(dialog->Button_ok);
        });
        QCOMPARE(row("STUDENTS_ID"), QString("学籍号/String/20/13/T/是/1"));
        QCOMPARE(form->SpeedButton(1)->text(), QString("学籍号"));
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_ID")->geometry(), QRect(63, 10, 135, 20));
        QCOMPARE(messages.texts(), QStringList());
    }

    // A field that leaves its column takes with it what was kept for it there: the import
    // map's pair follows it to the column it takes as the same field and goes otherwise, and
    // the column's value list goes once no school year keeps a field on the column. The next
    // field on the freed column is offered neither. A renamed field keeps both.
    void leftColumnKeepsNothingOfItsField_data() {
        QTest::addColumn<QStringList>("edits"); // "slot|caption|kind"; no caption empties the slot
        QTest::addColumn<bool>("otherYear");    // 2027 keeps 联系地址 on the 16th text
        QTest::addColumn<QString>("shown");     // the map window's pair for the heading 联系地址
        QTest::addColumn<QString>("mapped");    // the column the pair fills
        QTest::addColumn<int>("listed");        // values left in the 16th text's list
        QTest::newRow("emptied") << QStringList{"9||"} << false << ""
                                 << "" << 0;
        QTest::newRow("another field takes its column")
            << QStringList{"9||", "10|特长|16字符字段"} << false << ""
            << "" << 0;
        QTest::newRow("the same field on another column")
            << QStringList{"9|联系地址|15字符字段"} << false << "联系地址"
            << "STUDENTS_TEXT_FIELD15" << 0;
        QTest::newRow("another year keeps its column") << QStringList{"9||"} << true << ""
                                                       << "" << 1;
        QTest::newRow("renamed") << QStringList{"9|家庭住址|"} << false << "家庭住址"
                                 << "STUDENTS_TEXT_FIELD16" << 1;
    }
    void leftColumnKeepsNothingOfItsField() {
        QFETCH(QStringList, edits);
        QFETCH(bool, otherYear);
        QFETCH(QString, shown);
        QFETCH(QString, mapped);
        QFETCH(int, listed);
        MessageRecorder messages;
        addCatalogue();
        m_db->exec(
            "INSERT INTO QV_INTO_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, TABLE_FIELD_NAME, EXCEL_FIELD_NAME, "
            "FIELD_ORDER) VALUES ('001', 'STUDENTS_TEXT_FIELD16', '联系地址', 0)");
        m_db->exec("INSERT INTO QV_STUDENTS_TEXT_FIELD16_TABLE (STUDENTS_TEXT_FIELD16) VALUES ('西湖路1号')");
        if (otherYear)
            m_db->exec("INSERT INTO SYS_STUDENTS_FIELD_TABLE (YEAR_CLASS_ID, FIELD_NAME, FIELD_DISPLAY_NAME, "
                       "FIELD_TYPE, FIELD_FIND_TYPE, FIELD_ORDER) VALUES ('002', 'STUDENTS_TEXT_FIELD16', "
                       "'联系地址', 'String', 'DT', 9)");
        auto form = designer();
        for (const QString& edit : edits) {
            const QStringList parts = edit.split('|');
            QVERIFY(!defineSlot(*form, parts.at(0).toInt(),
                                {parts.at(1), parts.at(2).isEmpty() ? QString() : parts.at(2), QString()}));
        }
        QCOMPARE(messages.texts(), QStringList());

        TSelectStudentsExcelFieldForm map;
        map.YearId = "001";
        map.ExcelHeadings = {"联系地址"};
        WhenModal<TSelectStudentsExcelFieldForm>([&shown](TSelectStudentsExcelFieldForm* window) {
            QCOMPARE(window->QVListBox2->count(), shown.isEmpty() ? 0 : 1);
            if (!shown.isEmpty())
                QCOMPARE(window->QVListBox2->item(0)->text(), shown);
            click(window->Button_Close);
        });
        map.exec();
        QCOMPARE(
            m_db->value("SELECT TABLE_FIELD_NAME FROM QV_INTO_STUDENTS_FIELD_TABLE WHERE YEAR_CLASS_ID = "
                        "'001' AND EXCEL_FIELD_NAME = '联系地址'")
                .toString(),
            mapped);
        QCOMPARE(m_db->count("SELECT COUNT(*) FROM QV_STUDENTS_TEXT_FIELD16_TABLE"), listed);
    }

    // The default catalogue: captions on their buttons, each field's preview of its kind in
    // its slot, the rest out of view.
    void defaultCatalogue() {
        MessageRecorder messages;
        addCatalogue();
        auto form = designer();
        QVERIFY(form->HasCatalogue);
        const QStringList captions{"学号",     "姓名",     "性别",   "出生日期", "民族",
                                   "父母姓名", "联系电话", "未定义", "联系地址"};
        for (int slot = 1; slot <= captions.size(); ++slot)
            QCOMPARE(form->SpeedButton(slot)->text(), captions.at(slot - 1));
        QCOMPARE(form->SpeedButton(37)->text(), QString("备注"));
        QCOMPARE(form->SpeedButton(36)->text(), QString("未定义"));
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_SEX")->geometry(), QRect(466, 10, 135, 20));
        QCOMPARE(preview(*form, "QVDBComboEdit_STUDENTS_BIRTHDAY")->geometry(), QRect(668, 10, 135, 20));
        QCOMPARE(preview(*form, "QVDBComboEdit_STUDENTS_TEXT_FIELD2")->geometry(), QRect(63, 30, 135, 20));
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_TEXT_FIELD2")->y(), 1000);
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_TEXT_FIELD16")->geometry(), QRect(63, 50, 135, 20));
        QCOMPARE(preview(*form, "QVDBEdit_STUDENTS_TEXT_NOTE")->geometry(), QRect(63, 189, 740, 20));
        QCOMPARE(preview(*form, "QVDBComboBox_STUDENTS_SEX")->y(), 530);
        QVERIFY(!preview(*form, "QVDBComboEdit_STUDENTS_BIRTHDAY")->isEnabled());
        QVERIFY(qobject_cast<TQVDBEdit*>(preview(*form, "QVDBEdit_STUDENTS_SEX"))->ReadOnly());
    }
};

QV_TEST_MAIN(TestSetStudentsFieldForm)
#include "tst_setstudentsfieldform.moc"
