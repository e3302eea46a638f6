/*
 * Checks what happens to exceptions that leave event handlers, and which fonts and button texts
 * the application object provides. Thrower turns a user event into any wanted exception, and
 * Handled counts what the guard passes on to the installed handler. With no handler installed the
 * guard shows a message, which MessageRecorder collects instead. The handler is global to
 * QVApplication, so each test that installs one has to take it away again before the next test
 * runs.
 */
#include "framework/QVApplication.h"
#include "platform/base/Exceptions.h"
#include "platform/db/DbErrors.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"

#include <QDialogButtonBox>
#include <QFontDatabase>
#include <QFontInfo>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <stdexcept>

using TestInput::click;

namespace {

// An object whose handling of a user event runs the given action, as a slot would.
class Thrower : public QObject {
public:
    // Must be set before a user event arrives, since calling an empty std::function throws
    // std::bad_function_call.
    std::function<void()> action;

protected:
    // Only QEvent::User runs the action. Other events keep QObject's handling, so they cannot set
    // off an exception by accident.
    bool event(QEvent* event) override {
        if (event->type() == QEvent::User) {
            action();
            return true;
        }
        return QObject::event(event);
    }
};

// What reached the exception handler.
struct Handled {
    int count = 0;
    QString what;

    // The handler captures this, so the object has to stay where it was built for as long as the
    // handler is installed. The newest instance wins: building a second one takes over the handler
    // from the first.
    Handled() {
        QVApplication::SetExceptionHandler([this](const std::exception& error) {
            ++count;
            what = QString::fromUtf8(error.what());
        });
    }
    // An empty handler brings the default message back and drops the pointer to this object.
    ~Handled() { QVApplication::SetExceptionHandler({}); }
};

} // namespace

using Action = std::function<void()>;
Q_DECLARE_METATYPE(Action)

class TestQVApplication : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void guard_data();
    void guard();
    void guardOnAClick();
    void defaultHandlerShowsError_data();
    void defaultHandlerShowsError();
    void failingHandlerStaysInside();
    void chineseFontsSubstituted_data();
    void chineseFontsSubstituted();
    void chineseStandardButtons_data();
    void chineseStandardButtons();
};

void TestQVApplication::guard_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<int>("handled");
    QTest::addColumn<QString>("what");
    QTest::newRow("silent abort") << Action([] { Abort(); }) << 0 << "";
    QTest::newRow("range error") << Action([] { throw ERangeError(QStringLiteral("列表索引越界")); }) << 1
                                 << "列表索引越界";
    QTest::newRow("database error") << Action([] {
        throw EDBEngineError(QStringLiteral("Key violation"), {});
    }) << 1 << "Key violation";
    QTest::newRow("standard exception")
        << Action([] { throw std::runtime_error("disk full"); }) << 1 << "disk full";
    // An int is no std::exception, yet the handler takes one. The guard therefore has to supply an
    // exception of its own, with this fixed text.
    QTest::newRow("not an exception class") << Action([] { throw 42; }) << 1 << "未知的异常";
    QTest::newRow("no exception") << Action([] {}) << 0 << "";
}

// Sent and posted events alike pass the guard: the abort ends silently, everything else is
// handed to the handler, and the event loop goes on.
void TestQVApplication::guard() {
    QFETCH(Action, action);
    QFETCH(int, handled);
    QFETCH(QString, what);
    Thrower thrower;
    thrower.action = action;
    Handled sent;
    // sendEvent() does not take ownership, so the event may live on the stack.
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(sent.count, handled);
    QCOMPARE(sent.what, what);

    // From here on the count goes to posted, while sent keeps its earlier result. postEvent()
    // takes ownership of its event, which therefore comes from the heap, and processEvents()
    // delivers it.
    Handled posted;
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    QCOMPARE(posted.count, handled);
}

void TestQVApplication::guardOnAClick() {
    QPushButton button(QStringLiteral("保存[F8]"));
    int clicks = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] {
        ++clicks;
        // The first click aborts and the second throws. A count of 0 after the first and 1 after
        // the second shows that the abort went unreported and that the button still worked
        // afterwards.
        if (clicks == 1)
            Abort();
        throw EConvertError(QStringLiteral("'abc' is not a valid date"));
    });
    button.show();
    Handled handled;
    click(&button);
    QCOMPARE(handled.count, 0);
    click(&button);
    QCOMPARE(clicks, 2);
    QCOMPARE(handled.count, 1);
    QCOMPARE(handled.what, QStringLiteral("'abc' is not a valid date"));
}

void TestQVApplication::defaultHandlerShowsError_data() {
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("shown");
    // ERangeError is shown with its class name in front, whereas a standard exception and a plain
    // Exception show their text alone.
    QTest::newRow("program exception")
        << Action([] { throw ERangeError(QStringLiteral("列表索引越界")); }) << "ERangeError: 列表索引越界";
    QTest::newRow("standard exception")
        << Action([] { throw std::runtime_error("disk full"); }) << "disk full";
    QTest::newRow("the program's own message")
        << Action([] { throw Exception(QStringLiteral("备份文件不能读")); }) << "备份文件不能读";
}

void TestQVApplication::defaultHandlerShowsError() {
    QFETCH(Action, action);
    QFETCH(QString, shown);
    // No handler is installed here, so the guard falls back to its own error message. That depends
    // on earlier tests having reset the handler.
    MessageRecorder recorder;
    Thrower thrower;
    thrower.action = action;
    QEvent event(QEvent::User);
    QCoreApplication::sendEvent(&thrower, &event);
    QCOMPARE(recorder.texts(), QStringList{shown});
    QCOMPARE(recorder.messages().first().kind, TMessageKind::Error);
    QCOMPARE(recorder.messages().first().caption, QStringLiteral("错误信息"));
}

// A handler that throws itself: its exception stays inside the guard too, no box stands in for
// the handler, and the events after it are handled as before.
void TestQVApplication::failingHandlerStaysInside() {
    MessageRecorder recorder;
    QStringList handled;
    QVApplication::SetExceptionHandler([&handled](const std::exception& error) {
        handled << QString::fromUtf8(error.what());
        throw std::logic_error("handler failed");
    });
    // Resets the handler even when a failed check returns early. It is declared after handled and
    // so runs before that list is destroyed, which the handler refers to.
    const auto restore = qScopeGuard([] { QVApplication::SetExceptionHandler({}); });
    Thrower thrower;
    thrower.action = [] { throw ERangeError(QStringLiteral("列表索引越界")); };
    QEvent event(QEvent::User);
    bool escaped = false;
    // Catching here turns an escaped exception into an ordinary failed check.
    try {
        QCoreApplication::sendEvent(&thrower, &event);
    } catch (...) {
        escaped = true;
    }
    QVERIFY(!escaped);
    QCOMPARE(handled, QStringList{"列表索引越界"});

    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&thrower, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    // One event was sent and two were posted, so three calls show that a throwing handler stays
    // installed and is called again.
    QCOMPARE(handled.size(), 3);
    QVERIFY(recorder.texts().isEmpty());
}

void TestQVApplication::chineseFontsSubstituted_data() {
    QTest::addColumn<QString>("family");
    QTest::addColumn<int>("script");
    QTest::newRow("宋体") << "宋体" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("楷体_GB2312") << "楷体_GB2312" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("隶书") << "隶书" << int(QFontDatabase::SimplifiedChinese);
    QTest::newRow("新細明體") << "新細明體" << int(QFontDatabase::TraditionalChinese);
}

// The application object maps the fonts the windows name to installed fonts of their script.
void TestQVApplication::chineseFontsSubstituted() {
    QFETCH(QString, family);
    QFETCH(int, script);
    // QFontInfo tells which font is really used, whereas QFont would only repeat the requested
    // family.
    const QString used = QFontInfo(QFont(family)).family();
    QVERIFY2(QFontDatabase::families(QFontDatabase::WritingSystem(script)).contains(used), qPrintable(used));
}

void TestQVApplication::chineseStandardButtons_data() {
    QTest::addColumn<int>("button");
    QTest::addColumn<QString>("text");
    QTest::newRow("OK") << int(QMessageBox::Ok) << "确定";
    QTest::newRow("Cancel") << int(QMessageBox::Cancel) << "取消";
    QTest::newRow("Yes") << int(QMessageBox::Yes) << "是";
    QTest::newRow("No") << int(QMessageBox::No) << "否";
}

// Qt's own buttons speak Chinese even in a session whose locale is C (as the tests run).
void TestQVApplication::chineseStandardButtons() {
    QFETCH(int, button);
    QFETCH(QString, text);
    QMessageBox box(QMessageBox::Question, QStringLiteral("提示信息"), QStringLiteral("x"),
                    QMessageBox::StandardButton(button));
    // The button shows its mnemonic where the platform gives one: "是(&Y)".
    QString shown = box.button(QMessageBox::StandardButton(button))->text();
    // Removes a bracketed mnemonic whole, so "是(&Y)" becomes "是". The second alternative takes out
    // a lone ampersand.
    shown.remove(QRegularExpression(QStringLiteral("\\(&.\\)|&")));
    QCOMPARE(shown, text);

    QDialogButtonBox buttons{QDialogButtonBox::StandardButtons(button)};
    // The mnemonic is left in place here, so only the start of the text is compared.
    QVERIFY(buttons.button(QDialogButtonBox::StandardButton(button))->text().startsWith(text));
}

QV_TEST_QVAPP_MAIN(TestQVApplication)

#include "tst_qvapplication.moc"
