#pragma once

#include "platform/shell/ChildWindowEvent.h"
#include "tests/support/TestDatabase.h"
#include "windowkit/forms/QVChildUnit.h"

#include <QEvent>
#include <QList>
#include <QSize>
#include <QString>
#include <QTest>
#include <QWidget>
#include <memory>

// What the tests of the child windows and the base forms share: a main window that only
// records what the child windows post to it, the user's function keys, and a rights row.
namespace ChildWindowFixture {

// The main window as the child windows see it.
class MainFormStub : public QWidget {
public:
    QList<ChildWindowEvent::Message> received;

    bool event(QEvent* event) override {
        if (event->type() == ChildWindowEvent::eventType()) {
            received << static_cast<ChildWindowEvent*>(event)->message();
            return true;
        }
        return QWidget::event(event);
    }
};

// What a test class of child windows holds, fresh for every test (from init): an installed
// database and the main window stub, registered as the program's main window.
class ChildWindowTest {
protected:
    void openMainForm(QSize size) {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        m_main = std::make_unique<MainFormStub>();
        m_main->resize(size);
        TQVChild::SetMainForm(m_main.get());
    }
    void closeMainForm() {
        TQVChild::SetMainForm(nullptr);
        m_main.reset();
        m_db.reset();
    }

    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<MainFormStub> m_main;
};

// The rights row of user U01 in the program (1, 1), "学生资料录入编辑" of "学生资料管理":
// the add, print and verify rights as given ("是" or "否"), browse on, the others off.
inline QString rightsRow(const QString& add, const QString& print,
                         const QString& verify = QStringLiteral("否")) {
    return "INSERT INTO SYS_RIGHT_TABLE (USE_ID, COMPOSE_ID, PROGRAM_ID, ADD_RIGHT, EDIT_RIGHT, "
           "DElETE_RIGHT, "
           "BROWSE_RIGHT, PRINT_RIGHT, VERIFY_RIGHT, CURRENCY_RIGHT) VALUES ('U01', 1, 1, '" +
           add + "', '否', '否', '是', '" + print + "', '" + verify + "', '否')";
}

} // namespace ChildWindowFixture
