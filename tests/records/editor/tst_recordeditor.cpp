// The frame of every member of the record editor family, as the kit builds it from the member's
// profile: the title strip, the photograph frame, the order number, the side buttons and the
// row of commands, each where the member's form has it and doing what its role says.
#include "framework/QVApplication.h"
#include "framework/QVDataSourceUnit.h"
#include "framework/QVEditUnit.h"
#include "staff/EditEmployeeFormUnit.h"
#include "students/EditStudentsFormUnit.h"
#include "students/viewer/ShowStudentsFormUnit.h"
#include "tests/support/TestMain.h"
#include "windowkit/forms/QV3DLABELUnit.h"

#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <memory>

namespace {

using Factory = std::function<std::unique_ptr<TRecordEditorForm>()>;

// Gives back a recipe for a window rather than a window, since a data row's values must be
// copyable and a unique_ptr is not. Each test row calls it once and so gets a fresh form; Window
// must derive from TRecordEditorForm for the returned pointer to convert.
template <typename Window> Factory make() {
    return [] { return std::make_unique<Window>(); };
}

// A side button as the test reads it: name, caption, place, and whether the hand shows over it.
QString describe(const QPushButton* button) {
    const QRect place = button->geometry();
    // The two strings go in with one arg call, so a percent sign in a caption cannot be taken for
    // a later place mark. %7 follows the height directly, which is why " hand" brings its own
    // blank: "315,9,107,27 hand", or just "180,0,80,24" without it.
    return QStringLiteral("%1 %2 %3,%4,%5,%6%7")
        .arg(button->objectName(), button->text())
        .arg(place.x())
        .arg(place.y())
        .arg(place.width())
        .arg(place.height())
        .arg(button->cursor().shape() == Qt::PointingHandCursor ? QStringLiteral(" hand") : QString());
}

// The pop-up's own commands, in the order of the form's row.
QList<QPushButton*> commands(const TRecordEditorForm& editor) {
    // The order matters: flowingRow takes the first ten as the visible row, so the print and check
    // buttons must stay last. The pointers belong to the editor and end with it.
    return {editor.Button_add,    editor.button_edit,   editor.button_delete, editor.button_save,
            editor.button_cancel, editor.button1_first, editor.button1_prior, editor.button1_next,
            editor.button1_last,  editor.button_close,  editor.Button_Print,  editor.button_Ok};
}

} // namespace

// QTest pairs each slot with the one of the same name ending in _data and runs it once per row;
// the names and types given to addColumn must match the QFETCH lines. flowingRow has no data and
// runs once.
class TestRecordEditor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void frame_data() {
        QTest::addColumn<Factory>("window");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QPoint>("title");
        QTest::addColumn<bool>("titleSizesItself");
        QTest::addColumn<int>("innerPhotoFrame");
        QTest::addColumn<bool>("photoStretched");
        QTest::addColumn<QRect>("orderCaption");
        QTest::addColumn<QRect>("orderEdit");
        QTest::addColumn<int>("orderTag");
        QTest::addColumn<int>("orderLimit");
        // Written as describe() gives them, in the order findChildren meets the buttons; the
        // comparison does not sort.
        QTest::addColumn<QStringList>("sideButtons");
        QTest::addColumn<bool>("photoDialogs");
        // frameStyle() returns shape and shadow joined in one int, so the expected value is joined
        // the same way. The int casts in the rows below serve the column's type, which QTest
        // checks against each value streamed in.
        const int raised = QFrame::Panel | QFrame::Raised;
        QTest::newRow("student editor")
            << make<TEditStudentsForm>() << "EditStudentsForm"
            << "学生资料录入编辑窗口" << QPoint(5, 4) << true << raised << true << QRect(6, 5, 54, 14)
            << QRect(62, 2, 110, 20) << int(tgDisplay) << 0
            << QStringList{"button_photo 照片选择 180,0,80,24", "Button_Copy 学生资料复制 264,0,100,24"}
            << true;
        QTest::newRow("student viewer")
            << make<TShowStudentsForm>() << "ShowStudentsForm"
            << "学生资料录入编辑窗口" << QPoint(5, 4) << true << raised << false << QRect(6, 5, 54, 14)
            << QRect(62, 2, 135, 20) << int(tgDisplay) << 8
            << QStringList{"button_Note 学生附注 315,9,107,27", "Button_Picture 学生图片资料 422,9,107,27",
                           "Button_File 学生电子文档 529,9,107,27"}
            << false;
        QTest::newRow("staff editor")
            << make<TEditEmployeeForm>() << "EditEmployeeForm"
            << "员工资料录入编辑窗口" << QPoint(3, 4) << false << int(QFrame::NoFrame) << false
            << QRect(6, 6, 54, 14) << QRect(62, 2, 135, 20) << int(tgDisplayPlain) << 8
            << QStringList{"Button_Type 部门选择 315,9,107,27 hand",
                           "button_photo 照片选择 422,9,107,27 hand",
                           "Button_Copy 员工资料复制 529,9,107,27 hand"}
            << true;
    }
    void frame() {
        QFETCH(Factory, window);
        QFETCH(QString, name);
        QFETCH(QString, caption);
        QFETCH(QPoint, title);
        QFETCH(bool, titleSizesItself);
        QFETCH(int, innerPhotoFrame);
        QFETCH(bool, photoStretched);
        QFETCH(QRect, orderCaption);
        QFETCH(QRect, orderEdit);
        QFETCH(int, orderTag);
        QFETCH(int, orderLimit);
        QFETCH(QStringList, sideButtons);
        QFETCH(bool, photoDialogs);
        // The unique_ptr frees the form even when a failing QCOMPARE returns from the middle of
        // the test.
        const std::unique_ptr<TRecordEditorForm> editor = window();
        // The form is never shown, so its layout has not run by itself; without this the
        // geometries read below could be those from before the layout.
        editor->layout()->activate();

        QCOMPARE(editor->objectName(), name);
        QCOMPARE(editor->windowTitle(), caption);
        QCOMPARE(editor->size(), QSize(950, 338));
        // The three panels fill the form's height without a gap: 32 + 234 + 72 = 338, so the
        // second starts at 32 and the third at 266. A change to one height moves the others.
        QCOMPARE(editor->Panel4->geometry(), QRect(0, 0, 950, 32));
        QCOMPARE(editor->Label2400->pos(), title);
        QCOMPARE(editor->Label2400->AutoSize(), titleSizesItself);
        QCOMPARE(editor->Panel1->geometry(), QRect(0, 32, 950, 234));
        QCOMPARE(editor->Panel2->geometry(), QRect(0, 266, 950, 72));

        // The parent is checked first because geometry() is relative to it; the rectangle below
        // means something only inside Panel1.
        QCOMPARE(editor->Panel3->parentWidget(), editor->Panel1);
        QCOMPARE(editor->Panel3->geometry(), QRect(804, 7, 143, 174));
        QCOMPARE(editor->Panel6->frameStyle(), innerPhotoFrame);
        QCOMPARE(editor->Panel8->geometry(), QRect(4, 6, 115, 134));
        QCOMPARE(editor->Image->geometry(), QRect(2, 2, 111, 130));
        QCOMPARE(editor->Image->hasScaledContents(), photoStretched);
        QVERIFY(editor->Image->isHidden());

        QCOMPARE(editor->Label220->text(), QStringLiteral("排列序号"));
        QCOMPARE(editor->Label220->geometry(), orderCaption);
        QCOMPARE(editor->QVDBEdit1->geometry(), orderEdit);
        QCOMPARE(editor->QVDBEdit1->Tag, orderTag);
        QCOMPARE(editor->QVDBEdit1->MaxLength(), orderLimit);
        QVERIFY(!editor->QVDBEdit1->TabStop());

        QStringList shown;
        for (const QPushButton* button : editor->Panel2->findChildren<QPushButton*>()) {
            // Whatever push button under Panel2 is not in commands() counts as a side button,
            // hidden ones too. A new command must therefore be added to commands(), or it turns up
            // here as an unexpected side button.
            if (!commands(*editor).contains(button))
                shown << describe(button);
        }
        QCOMPARE(shown, sideButtons);
        // The pointers must be null where the row says false, so code shared by the family has to
        // test them before use.
        QCOMPARE(editor->OpenDialog != nullptr, photoDialogs);
        QCOMPARE(editor->SaveDialog != nullptr, photoDialogs);
        QCOMPARE(editor->QVDBEdit41->objectName(), QStringLiteral("QVDBEdit41"));
        QCOMPARE(editor->QVDBEdit5->objectName(), QStringLiteral("QVDBEdit5"));
    }

    // The row of commands: the editors' ten from the left, the staff's at fixed places, the
    // viewer's moves and close alone; the check and print buttons never show.
    void commandRow_data() {
        QTest::addColumn<Factory>("window");
        QTest::addColumn<QStringList>("row");
        // The number is the button's x. The steps equal the 75 pixel width, so neighbours touch:
        // 100 + 9 * 75 = 775 for the last.
        QTest::newRow("staff editor")
            << make<TEditEmployeeForm>()
            << QStringList{"Button_add 100",    "button_edit 175",   "button_delete 250", "button_save 325",
                           "button_cancel 400", "button1_first 475", "button1_prior 550", "button1_next 625",
                           "button1_last 700",  "button_close 775"};
        QTest::newRow("student viewer")
            << make<TShowStudentsForm>()
            << QStringList{"button1_first 288", "button1_prior 363", "button1_next 438", "button1_last 513",
                           "button_close 588"};
    }
    void commandRow() {
        QFETCH(Factory, window);
        QFETCH(QStringList, row);
        const std::unique_ptr<TRecordEditorForm> editor = window();
        QStringList shown;
        for (const QPushButton* button : commands(*editor)) {
            // isVisible() would be false for every button of a form not yet shown; isHidden()
            // tells whether the button itself was hidden.
            if (!button->isHidden()) {
                QCOMPARE(button->size(), QSize(75, 25));
                shown << button->objectName() + QLatin1Char(' ') + QString::number(button->x());
            }
        }
        // Sorting both lists drops the order of commands() from the comparison; a misplaced button
        // still fails, as its x is part of the text.
        shown.sort();
        row.sort();
        QCOMPARE(shown, row);
        QVERIFY(editor->button_Ok->isHidden());
        QVERIFY(editor->Button_Print->isHidden());
    }

    // The student editor's ten commands stand in one row under the upper row, in the order of
    // the form, and neither the check nor the print button shows.
    void flowingRow() {
        TEditStudentsForm editor;
        editor.layout()->activate();
        // The outer layout must run first, as it gives Panel2 its size; only then can the panel's
        // own layout place the buttons by the right width.
        editor.Panel2->layout()->activate();
        const QList<QPushButton*> row = commands(editor).mid(0, 10);
        int right = 0;
        for (const QPushButton* button : row) {
            QVERIFY2(!button->isHidden(), qPrintable(button->objectName()));
            QCOMPARE(button->y(), row.first()->y());
            // The side buttons of this form lie at y 0 and are 24 high, so a row from 36 down
            // stays clear of them.
            QVERIFY(button->y() >= 36);
            // right() is the last pixel inside the button, so touching neighbours pass: a button
            // at 6 that is 75 wide ends at 80, and the next may start at 81. An overlap or a
            // changed order fails.
            QVERIFY2(button->x() > right, qPrintable(button->objectName()));
            right = button->geometry().right();
        }
        QCOMPARE(row.first()->x(), 6);
        QVERIFY(editor.button_Ok->isHidden());
        // The caption is checked although the button is hidden, since it is set whether or not the
        // button shows.
        QCOMPARE(editor.button_Ok->text(), QStringLiteral("审核[F3]"));
        QVERIFY(editor.Button_Print->isHidden());
    }
};

QV_TEST_QVAPP_MAIN(TestRecordEditor)
#include "tst_recordeditor.moc"
