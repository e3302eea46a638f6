#include "students/SelectStudentsYearClassFormUnit.h"
#include "tests/support/TestMain.h"

#include "framework/QVModalResult.h"
#include "framework/QVTreeView.h"
#include "tests/students/StudentsFixture.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/WhenModal.h"

#include <QPushButton>
#include <QTest>

// The class picker answers Enter as the program's other choosers do: as its OK, it takes the
// selected class, and any other node is refused with OK's prompt, the picker left open.

class TestYearClassPicker : public QObject, StudentsFixture::StudentsWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        openSchool();
        addClasses();
    }
    void cleanup() { closeSchool(); }

    void enterChoosesTheSelectedClass_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("prompts");
        QTest::newRow("a class") << "001001002" << int(mrOk) << "二班" << QStringList();
        QTest::newRow("a grade") << "001001" << int(mrCancel) << "一年级"
                                 << QStringList{"必须选择学年班级树节点的第三级节点,就是选择班级节点,"
                                                "就是要先选择录入的学生是哪个班的"};
    }
    void enterChoosesTheSelectedClass() {
        QFETCH(QString, key);
        QFETCH(int, result);
        QFETCH(QString, name);
        QFETCH(QStringList, prompts);
        TSelectStudentsYearClassForm picker;
        picker.RootId = QStringLiteral("G001");
        picker.RootCaption = QStringLiteral("学年班级");
        MessageRecorder messages;
        WhenModal<TSelectStudentsYearClassForm>([key](TSelectStudentsYearClassForm* window) {
            SchoolFixture::select(window->QVTreeView, key);
            QTest::keyClick(window->QVTreeView, Qt::Key_Return);
            if (window->isVisible())
                QTest::mouseClick(window->Button_Close, Qt::LeftButton);
        });
        QCOMPARE(picker.exec(), result);
        QCOMPARE(picker.YearClassId, key);
        QCOMPARE(picker.YearClassName, name);
        QCOMPARE(messages.texts(), prompts);
    }
};

QV_TEST_MAIN(TestYearClassPicker)

#include "tst_yearclasspicker.moc"
