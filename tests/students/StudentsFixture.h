#pragma once

#include "framework/QVEditUnit.h"
#include "framework/QVGlobal.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVTreeView.h"
#include "students/EditStudentsFormUnit.h"
#include "students/SelectStudentsYearClassFormUnit.h"
#include "students/SelectStudentsYearRootFormUnit.h"
#include "students/StudentsFormUnit.h"
#include "students/YearClassFormUnit.h"
#include "tests/support/FindAnswer.h"
#include "tests/support/RecordEditorAnswer.h"
#include "tests/support/SchoolFixture.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"
#include "windowkit/choose/SelectItemFormUnit.h"
#include "windowkit/find/QVFindFormUnit.h"

#include <QPushButton>
#include <QTest>
#include <memory>

// What the tests of the students' windows share: the school of SchoolFixture, its clerk logged
// on, the students window opened as the clerk opens it (the start-up questions answered) and
// its tree worked.
namespace StudentsFixture {

using SchoolFixture::click;

// How the start-up questions are answered: the school year chosen (its key, or empty for the
// root), the find window closed with all data or cancelled, the sort chooser's first choice.
struct StartUp {
    QString year = QStringLiteral("001");
    bool allData = true;
};

inline void answerStartUp(const StartUp& answers) {
    WhenModal<TSelectStudentsYearRootForm>([answers](TSelectStudentsYearRootForm* chooser) {
        if (!answers.year.isEmpty()) {
            QTreeWidgetItem* node = chooser->QVTreeView->FindNodeByKey(answers.year);
            QVERIFY2(node, qPrintable(answers.year));
            chooser->QVTreeView->setCurrentItem(node);
        }
        WhenModal<TQVFindForm>([answers](TQVFindForm* find) {
            click(answers.allData ? find->AllDataButton : find->CloseButton);
            WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        });
        click(chooser->Button_ok);
    });
}

// The school year of the node selected in the students window's tree, whose catalogue the list
// follows ("G00" at the root).
inline QString selectedYear(QWidget* students) {
    const auto* tree = TestInput::part<TQVTreeView>(students, QStringLiteral("QVTreeView"));
    return tree->GetNodeKey(tree->currentItem()).left(3);
}

// The student record editor driven (see WhenRecordEditor).
inline void whenEditor(const std::function<void(TEditStudentsForm*)>& drive) {
    WhenRecordEditor(drive);
}

// The node editor of the tree of years, grades and classes: the name typed and saved, the edit
// cancelled when the save left it open, and the editor closed.
inline void whenNodeEditor(const QString& name) {
    WhenModal<TYearClassForm>([name](TYearClassForm* editor) {
        editor->QVDBEdit2->setFocus();
        editor->QVDBEdit2->selectAll();
        TestInput::typeText(editor->QVDBEdit2, name);
        click(editor->button_save);
        if (editor->QyYearClass->Editing())
            click(editor->button_cancel);
        click(editor->button_close);
    });
}

// The class picker of the batch command answered with the class.
inline void whenClassPicked(const QString& key) {
    WhenModal<TSelectStudentsYearClassForm>([key](TSelectStudentsYearClassForm* picker) {
        QTreeWidgetItem* item = SchoolFixture::node(picker->QVTreeView, key);
        QVERIFY2(item, qPrintable(key));
        picker->QVTreeView->setCurrentItem(item);
        click(picker->Button_ok);
    });
}

// The find narrowed to a name no student has, as the user finds: the list is empty.
inline void findNobody(TStudentsForm& form) {
    FindAnswer::whenFoundEqual(QStringLiteral("姓名"), QStringLiteral("无此人"));
    WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
    click(form.button_find);
}

class StudentsWindowTest : public SchoolFixture::ClerkTest {
protected:
    // The clerk logged on, an administrator unless told otherwise.
    void openSchool() { logOn(); }
    void closeSchool() {
        m_form.reset();
        logOff();
    }

    // The clerk's rights in the students window and in the years and classes.
    void grantStudents(const QString& add = QStringLiteral("是")) {
        m_db->grant("U01", "学生资料录入编辑",
                    {.Add = add, .Edit = "是", .Browse = "是", .Print = "是", .Verify = "是"});
        m_db->grant("U01", "学年班级录入编辑",
                    {.Add = add, .Edit = "否", .Browse = "是", .Print = "否", .Verify = "否"});
    }

    // One school year with one grade of two classes (orders 1 and 2).
    void addClasses() { SchoolFixture::addClasses(*m_db); }

    TStudentsForm& open(const StartUp& answers = {}) {
        answerStartUp(answers);
        m_form = std::make_unique<TStudentsForm>(m_main.get());
        m_form->show();
        return *m_form;
    }

    // Selects a node, opening the levels above it; a node of another school year brings the
    // sort chooser, answered with its first choice.
    void select(const QString& key) {
        QTreeWidgetItem* item = SchoolFixture::node(m_form->Tree(), key);
        QVERIFY2(item, qPrintable(key));
        if (selectedYear(m_form.get()) != key.left(3))
            WhenModal<TSelectItemForm>([](TSelectItemForm* sort) { click(sort->Button_ok); });
        m_form->Tree()->setCurrentItem(item);
    }

    std::unique_ptr<TStudentsForm> m_form;
};

} // namespace StudentsFixture
