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
// records what the child windows post to it, the user's function keys, and the user's rights.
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
// database (the plain one unless told) and the main window stub, registered as the program's
// main window.
class ChildWindowTest {
protected:
    void openMainForm(QSize size, std::unique_ptr<TestDatabase> db = std::make_unique<TestDatabase>()) {
        m_db = std::move(db);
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

// The rights of user U01 in "学生资料录入编辑" of "学生资料管理", the program the tests' windows
// take their rights from: the add, print and verify rights as given ("是" or "否"), browse on,
// the others off.
inline TestDatabase::Rights clerkRights(const QString& add, const QString& print,
                                        const QString& verify = QStringLiteral("否")) {
    return {.Add = add,
            .Edit = QStringLiteral("否"),
            .Delete = QStringLiteral("否"),
            .Browse = QStringLiteral("是"),
            .Print = print,
            .Verify = verify,
            .Currency = QStringLiteral("否")};
}
// Gives user U01 those rights in that program.
inline void grantClerk(const TestDatabase& db, const TestDatabase::Rights& rights) {
    db.grant(QStringLiteral("U01"), QStringLiteral("学生资料录入编辑"), rights);
}

} // namespace ChildWindowFixture
