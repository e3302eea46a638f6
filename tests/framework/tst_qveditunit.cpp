/*
 * Checks edit controls in real windows, with simulated keys, pastes and focus moves, by reading
 * back their text, colours, length limits and field values. Two QTest classes share the helpers at
 * the top: one places a control beside a plain line edit, the other binds a control to a query
 * over a small table rebuilt for each test. A typical test places the control with the focus
 * elsewhere, sets it up, gives it the focus, types, and then moves the focus away, because entry
 * and exit are the moments at which colours, input methods and field values change. The clipboard,
 * GImeName and the current TImeService are shared by the whole process, so tests set them before
 * relying on them.
 */
#include "framework/QVApplication.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVLEditUnit.h"
#include "platform/data/TDataSource.h"
#include "platform/db/TQuery.h"
#include "platform/shell/TImeService.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInput.h"
#include "tests/support/TestMain.h"
#include "tests/support/WhenModal.h"

#include <QClipboard>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <memory>

using TestInput::click;

using TestInput::textBox;

namespace {

// Types a key sequence: "\b" is backspace, "\x1b" Esc, "\r" Enter, and every other control
// character its Ctrl+letter ("\x01" Ctrl+A, "\x03" Ctrl+C, "\x16" Ctrl+V, "\x18" Ctrl+X,
// "\x1a" Ctrl+Z).
void typeKeys(QWidget* widget, const QString& keys) {
    // Only Latin-1 characters get through here, since each one ends as a single char; Chinese text
    // is entered with TestInput::typeText instead.
    for (const QChar c : keys) {
        const int ch = c.unicode();
        switch (ch) {
        case '\b':
            QTest::keyClick(widget, Qt::Key_Backspace);
            break;
        case 0x1b:
            QTest::keyClick(widget, Qt::Key_Escape);
            break;
        case '\r':
            QTest::keyClick(widget, Qt::Key_Return);
            break;
        default:
            // Control codes count from Ctrl+A at 1: 0x01 gives Key_A + 0, and 0x1a, which is 26,
            // gives Key_A + 25, Key_Z. The cases above must come first, or "\b" (8) would be sent
            // as Ctrl+H and "\r" (13) as Ctrl+M.
            if (ch < 32)
                QTest::keyClick(widget, Qt::Key(Qt::Key_A + ch - 1), Qt::ControlModifier);
            else
                QTest::keyClick(widget, char(c.toLatin1()));
            break;
        }
    }
}

// Reads the text by the kind of control, so that one test body can serve memos, combo boxes and
// line edits. currentText() also answers for a combo box that is not editable and has no text box
// to ask.
QString shownText(QWidget* control) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        return memo->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->currentText();
    return textBox(control)->text();
}

// Puts the text cursor after the text, where typing appends.
void toEnd(QWidget* control) {
    // Both branches move the cursor without selecting. A selection left in place would be replaced
    // by the next key instead of being extended.
    if (auto* memo = qobject_cast<QPlainTextEdit*>(control))
        memo->moveCursor(QTextCursor::End);
    else
        textBox(control)->end(false);
}

// The Base role is the background that Qt paints behind text, so this tells what the user sees,
// apart from what the control's Color() reports.
QColor baseColor(QWidget* widget) {
    return widget->palette().color(QPalette::Base);
}

// Takes the place of the system's input methods: it reports what a test puts in its fields and
// records what the controls ask for. It has to be made current with TImeService::SetCurrent before
// the focus change under test.
struct FakeIme : TImeService {
    QList<TImeInfo> list;
    // Starts equal to defaultLayout, the state in which the user has switched nothing on. A test
    // plays the user by assigning another layout.
    quint32 active = 0x0409;
    quint32 defaultLayout = 0x0409;
    // Names in the order of the calls, repeats included, so a comparison with a one-item list also
    // proves that there was only one call.
    QStringList activated;
    int restored = 0;

    QList<TImeInfo> Installed() const override { return list; }
    quint32 ActiveLayout() const override { return active; }
    QString DefaultName() const override { return QStringLiteral("英语键盘"); }
    // Only notes the request. The active layout stays as it was, so a test that wants the input
    // method to be on must set active itself.
    void Activate(const QString& name) override { activated << name; }
    // Moves active back as well as counting, so a later ActiveLayout() agrees with the restoring.
    void RestoreDefault() override {
        ++restored;
        active = defaultLayout;
    }
};

} // namespace

// The edit controls as a user meets them: what each input kind lets through, how long a text
// may grow in GBK bytes, the focus colours, the input-method memory, the picker button, and
// the bound controls' showing and writing of their fields.
class TestQVEditUnit : public QObject {
    Q_OBJECT

    std::unique_ptr<QWidget> m_window;
    // Child of m_window and gone with it; place() sets it anew.
    QLineEdit* m_other = nullptr;

    // A window holding the control and a plain edit to move the focus to.
    template <typename T> T* place() {
        // Assigning the new window deletes the one before with its children, so a control pointer
        // from an earlier place() must not be used after this.
        m_window = std::make_unique<QWidget>();
        auto* control = new T(m_window.get());
        control->setObjectName("control");
        control->setGeometry(10, 10, 200, 21);
        m_other = new QLineEdit(m_window.get());
        m_other->setObjectName("other");
        m_other->setGeometry(10, 40, 200, 21);
        m_window->resize(240, 80);
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("window not active");
        // The control starts without the focus, so that each test sees its own entry.
        m_other->setFocus();
        return control;
    }
    // Data rows can carry a class name but not a template argument, so this turns the one into the
    // other. An unknown name gives null, which the callers do not expect: a new class needs its
    // line here before a row can name it.
    QWidget* placeByName(const QString& cls) {
        if (cls == "TQVEdit")
            return place<TQVEdit>();
        if (cls == "TQVComboBox")
            return place<TQVComboBox>();
        if (cls == "TQVComboEdit")
            return place<TQVComboEdit>();
        if (cls == "TQVLComboEdit")
            return place<TQVLComboEdit>();
        if (cls == "TQVMEdit")
            return place<TQVMEdit>();
        if (cls == "TQVListBox")
            return place<TQVListBox>();
        if (cls == "TQVDBEdit")
            return place<TQVDBEdit>();
        if (cls == "TQVDBComboEdit")
            return place<TQVDBComboEdit>();
        if (cls == "TQVLDBComboEdit")
            return place<TQVLDBComboEdit>();
        if (cls == "TQVDBMemo")
            return place<TQVDBMemo>();
        if (cls == "TQVDBComboBox")
            return place<TQVDBComboBox>();
        return nullptr;
    }
    // EditType is reached through two separate base classes, hence the two casts. A control of
    // neither base is left as it is, without a failure.
    static void setKind(QWidget* control, TEditTypes kind) {
        if (auto* edit = dynamic_cast<TQVCustomEdit*>(control))
            edit->EditType = kind;
        else if (auto* combo = dynamic_cast<TQVCustomComboBox*>(control))
            combo->EditType = kind;
    }
    // Moving the focus inside the same window is what counts as leaving a control, as opposed to
    // another window coming to the front.
    void leave() { m_other->setFocus(); }

private Q_SLOTS:
    // With the C locale as default, whatever formats or reads numbers through QLocale uses a
    // point, whatever the regional settings of the machine.
    void initTestCase() { QLocale::setDefault(QLocale::c()); }
    // Runs after each test and each data row. The window goes first, then the service and the
    // remembered name are cleared, so that the next test starts with neither.
    void cleanup() {
        m_window.reset();
        TImeService::SetCurrent(nullptr);
        GImeName.clear();
    }

    // --- input kinds

    void inputKinds_data() {
        // A selStart of -1 stands for no selection, with the cursor at the end; otherwise selStart
        // and selLength mark what the first key would replace.
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("selStart");
        QTest::addColumn<int>("selLength");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");

        // The letter is dropped, and so is the second minus: "-12a3-" leaves "-123".
        QTest::newRow("integer: digits and one minus") << int(etInteger) << "" << -1 << 0 << "-12a3-"
                                                       << "-123";
        QTest::newRow("integer: no point, no blank") << int(etInteger) << "" << -1 << 0 << "1.5 0"
                                                     << "150";
        QTest::newRow("integer: backspace") << int(etInteger) << "12" << -1 << 0 << "\b"
                                            << "1";
        // With the whole text selected, a letter is let through and replaces it. The next row
        // selects only "23" of "123" and the letter is refused; the date kind further down refuses
        // it even over a whole selection.
        QTest::newRow("integer: letter over the whole text") << int(etInteger) << "123" << 0 << 3 << "x"
                                                             << "x";
        QTest::newRow("integer: letter over a later selection") << int(etInteger) << "123" << 1 << 2 << "x"
                                                                << "123";
        QTest::newRow("integer: Esc types nothing") << int(etInteger) << "12" << -1 << 0 << "\x1b"
                                                    << "12";
        // The typed comma arrives as a point, so the point typed after the 5 would be a second one
        // and is refused: "1,5." gives "1.5".
        QTest::newRow("float: comma is the separator") << int(etFloat) << "" << -1 << 0 << "1,5."
                                                       << "1.5";
        // Key by key: "-1." is taken, the second minus is refused, 2 is taken, the second point is
        // refused and 5 is taken, which leaves "-1.25".
        QTest::newRow("float: one minus, one point") << int(etFloat) << "" << -1 << 0 << "-1.-2.5"
                                                     << "-1.25";
        QTest::newRow("float: no exponent letters") << int(etFloat) << "" << -1 << 0 << "2e3"
                                                    << "23";
        QTest::newRow("float: letter over the whole text") << int(etFloat) << "1.5" << 0 << 3 << "a"
                                                           << "a";
        QTest::newRow("date: digits, slashes, hyphens") << int(etDate) << "" << -1 << 0 << "2024/01-05"
                                                        << "2024/01-05";
        // Refused keys leave no gap: without the point and the letter, "2024.1a2" closes up to
        // "202412".
        QTest::newRow("date: no letters or points") << int(etDate) << "" << -1 << 0 << "2024.1a2"
                                                    << "202412";
        QTest::newRow("date: filters over a whole selection too") << int(etDate) << "2024" << 0 << 4 << "x"
                                                                  << "2024";
        // In these three classes the time kind filters nothing; the captioned combo edit, tested
        // further down, does filter it.
        QTest::newRow("time: everything") << int(etTime) << "" << -1 << 0 << "12:3a."
                                          << "12:3a.";
        QTest::newRow("phone: everything") << int(etPhone) << "" << -1 << 0 << "010-88 x"
                                           << "010-88 x";
        QTest::newRow("string: everything") << int(etString) << "" << -1 << 0 << "Ab 1,-."
                                            << "Ab 1,-.";
    }
    void inputKinds() {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(int, selStart);
        QFETCH(int, selLength);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        // Each row runs on three classes in turn, every time in a new window. The class is put
        // into the failure text because the row's name does not tell it.
        for (const QString cls : {"TQVEdit", "TQVComboBox", "TQVComboEdit"}) {
            QWidget* control = placeByName(cls);
            setKind(control, TEditTypes(kind));
            control->setFocus();
            QLineEdit* box = textBox(control);
            box->setText(start);
            // The selection has to follow setText(), which clears any selection and puts the
            // cursor at the end.
            if (selStart >= 0)
                box->setSelection(selStart, selLength);
            else
                box->end(false);
            // Keys go to the control itself while the result is read from its text box. For a
            // combo box these are two widgets, so the filter must also work for keys that reach
            // the outer one.
            typeKeys(control, keys);
            QVERIFY2(box->text() == expected, qPrintable(cls + ": " + box->text()));
        }
    }

    // The letter and the point are dropped while digits and the colon stay: "12:3a.4" leaves
    // "12:34".
    void captionedComboEditTakesOnlyTimeCharacters() {
        auto* edit = place<TQVLComboEdit>();
        edit->EditType = etTime;
        edit->setFocus();
        typeKeys(edit, "12:3a.4");
        QCOMPARE(edit->text(), QString("12:34"));
    }

    // The editing keys work alike in every kind and every text box: the kinds filter what is
    // typed, never how a text is edited (a score corrected after a click is the new score).
    void editingKeysWorkInEveryKind_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("copied"); // on the clipboard before the keys
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("clipboard"); // after the keys
        // value is the text the box starts with; other is both the clipboard's content beforehand
        // and the text typed or pasted over it.
        struct Sample {
            const char* name;
            TEditTypes kind;
            QString value;
            QString other;
        };
        // Both texts of a sample are valid for its kind, so a failure points at the editing key
        // and not at the filter.
        const Sample samples[] = {
            {"text", etString, "ab", "cd"},     {"integer", etInteger, "100", "99"},
            {"float", etFloat, "1.5", "2.25"},  {"date", etDate, "2024-01-05", "2025-02-06"},
            {"time", etTime, "08:30", "09:45"}, {"phone", etPhone, "010-1234", "021-5678"}};
        for (const Sample& s : samples) {
            // Fills the three columns that the rows of a sample have in common and returns the
            // row, so that each call below adds only keys, expected text and expected clipboard.
            // Six samples with five rows each give 30 rows.
            const auto row = [&s](const char* keys) -> QTestData& {
                return QTest::addRow("%s: %s", s.name, keys) << int(s.kind) << s.value << s.other;
            };
            // Typing replaces the selected text and leaves the clipboard alone: for the integer,
            // "100" becomes "99" and the clipboard still holds "99" from before.
            row("Ctrl+A, typed over") << QString("\x01" + s.other) << s.other << s.other;
            row("Ctrl+A, Ctrl+C") << "\x01\x03" << s.value << s.value;
            // Cutting empties the box and leaves the old value on the clipboard, so the expected
            // text is the empty string.
            row("Ctrl+A, Ctrl+X") << "\x01\x18"
                                  << "" << s.value;
            row("Ctrl+A, Ctrl+V") << "\x01\x16" << s.other << s.other;
            // Backspace takes "100" to "10" and the undo brings "100" back. The clipboard keeps
            // what was put there before the keys.
            row("Backspace, Ctrl+Z") << "\b\x1a" << s.value << s.other;
        }
    }
    void editingKeysWorkInEveryKind() {
        QFETCH(int, kind);
        QFETCH(QString, start);
        QFETCH(QString, copied);
        QFETCH(QString, keys);
        QFETCH(QString, expected);
        QFETCH(QString, clipboard);
        for (const QString cls : {"TQVEdit", "TQVComboBox", "TQVComboEdit", "TQVLComboEdit"}) {
            QWidget* control = placeByName(cls);
            setKind(control, TEditTypes(kind));
            control->setFocus();
            QLineEdit* box = textBox(control);
            box->setText(start);
            box->end(false);
            // Set again for each class, because the copy and cut rows leave the previous class's
            // text on the clipboard.
            QGuiApplication::clipboard()->setText(copied);
            typeKeys(control, keys);
            QVERIFY2(box->text() == expected, qPrintable(cls + ": " + box->text()));
            QVERIFY2(QGuiApplication::clipboard()->text() == clipboard,
                     qPrintable(cls + ": " + QGuiApplication::clipboard()->text()));
        }
    }

    // Ctrl+V pastes as the menu does: what the field cannot take is refused when it is written.
    void ctrlVPastesAsTheMenuDoes() {
        QGuiApplication::clipboard()->setText("ab7");
        auto* edit = place<TQVEdit>();
        edit->EditType = etInteger;
        edit->setFocus();
        // Typed singly, the letters would be refused in an integer field; pasted, "ab7" goes in
        // whole after the 12.
        typeKeys(edit, "12\x16");
        QCOMPARE(edit->text(), QString("12ab7"));
        // The cursor stands behind the pasted text, so a second paste through the method appends
        // the same three characters once more.
        edit->paste();
        QCOMPARE(edit->text(), QString("12ab7ab7"));
    }

    // limit is what is set beforehand, with 0 for no limit; afterEntry is read once the control
    // has the focus, and afterKeys after typing. The two readings tell a limit that comes with
    // entry from one that comes with a key.
    void lengthLimitsOfTheKinds_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<int>("afterEntry");
        QTest::addColumn<int>("afterKeys");

        // For integers it is the typed minus, not the entry, that sets a limit, and only where
        // there was none: 0 becomes 11 here, while the 5 of the next row stays.
        QTest::newRow("integer: minus sets 11") << int(etInteger) << 0 << "-" << 0 << 11;
        QTest::newRow("integer: a set limit stays") << int(etInteger) << 5 << "-" << 5 << 5;
        QTest::newRow("integer: digits leave it unlimited") << int(etInteger) << 0 << "12" << 0 << 0;
        QTest::newRow("float: unlimited becomes 16") << int(etFloat) << 0 << "" << 16 << 16;
        QTest::newRow("float: a set limit stays") << int(etFloat) << 8 << "" << 8 << 8;
        // Unlike the float kind, a date replaces a limit that was already set: 30 becomes 10 on
        // entry.
        QTest::newRow("date: always 10") << int(etDate) << 30 << "" << 10 << 10;
        QTest::newRow("string: untouched") << int(etString) << 0 << "" << 0 << 0;
    }
    void lengthLimitsOfTheKinds() {
        QFETCH(int, kind);
        QFETCH(int, limit);
        QFETCH(QString, keys);
        QFETCH(int, afterEntry);
        QFETCH(int, afterKeys);
        auto* edit = place<TQVEdit>();
        edit->EditType = TEditTypes(kind);
        // Kind and limit must both be in place before setFocus(), because entry is when the float
        // and date kinds adjust the limit.
        edit->SetMaxLength(limit);
        edit->setFocus();
        QCOMPARE(edit->MaxLength(), afterEntry);
        typeKeys(edit, keys);
        QCOMPARE(edit->MaxLength(), afterKeys);
    }

    void theLimitCountsGbkBytes_data() {
        QTest::addColumn<QString>("cls");
        QTest::newRow("edit") << "TQVEdit";
        QTest::newRow("combo box") << "TQVComboBox";
        QTest::newRow("combo edit") << "TQVComboEdit";
    }
    // In GBK each of these Chinese characters takes two bytes and an ASCII letter one, so 16 bytes
    // hold eight Chinese characters, or fewer when letters are mixed in.
    void theLimitCountsGbkBytes() {
        QFETCH(QString, cls);
        QWidget* control = placeByName(cls);
        if (auto* edit = dynamic_cast<TQVCustomEdit*>(control))
            edit->SetMaxLength(16);
        else
            dynamic_cast<TQVCustomComboBox*>(control)->SetMaxLength(16);
        // Nine characters would need 18 bytes, so the ninth is left out.
        TestInput::typeText(control, "一二三四五六七八九");
        QCOMPARE(textBox(control)->text(), QString("一二三四五六七八"));

        textBox(control)->clear();
        // Two letters use 2 bytes and leave 14, room for seven of the eight characters that
        // follow. A limit counted in characters would have taken all ten.
        typeKeys(control, "ab");
        TestInput::typeText(control, "一二三四五六七八");
        QCOMPARE(textBox(control)->text(), QString("ab一二三四五六七"));
        // What is pasted in the middle is cut where it went in.
        textBox(control)->setText("一二三四五六");
        // The text holds six characters, 12 bytes, so 4 bytes are free. Of the three pasted at
        // position 2 only the first two fit, and the text behind the cursor stays whole instead of
        // being pushed off the end.
        textBox(control)->setCursorPosition(2);
        QGuiApplication::clipboard()->setText("甲乙丙");
        textBox(control)->paste();
        QCOMPARE(textBox(control)->text(), QString("一二甲乙三四五六"));
    }

    void inputMethodCommitsAreFilteredInNumberFields() {
        auto* edit = place<TQVEdit>();
        edit->EditType = etInteger;
        // The Chinese character is taken out from between the digits, and the digits themselves
        // are kept.
        TestInput::typeText(edit, "1二3");
        QCOMPARE(edit->text(), QString("13"));
    }

    // --- focus colour

    void focusColourOnEntryAndExit() {
        auto* edit = place<TQVEdit>();
        // Set before entry, since the colour worn at that moment is the one that leaving has to
        // bring back.
        edit->SetColor(GBrowseColor);
        edit->ColorOnFocus = GColorOnFocus;
        edit->setFocus();
        // Color() and the palette are checked separately: the first is what the control reports,
        // the second what it paints. Both have to change on entry and again on exit.
        QCOMPARE(edit->Color(), GColorOnFocus);
        QCOMPARE(baseColor(edit), QColor("#C7F7F8"));
        // Entry has stored the earlier colour here, and leaving puts it on again.
        QCOMPARE(edit->NormalColor, GBrowseColor);
        leave();
        QCOMPARE(edit->Color(), GBrowseColor);
        QCOMPARE(baseColor(edit), QColor("#FEFAF1"));
    }

    void noFocusColourWhenSwitchedOff() {
        auto* edit = place<TQVDBComboEdit>();
        // With this off, neither entry nor exit may touch the colour, so the same value is
        // expected at both points.
        edit->FocusColorChange = false;
        edit->SetColor(GEditColor);
        edit->setFocus();
        QCOMPARE(edit->Color(), GEditColor);
        leave();
        QCOMPARE(edit->Color(), GEditColor);
    }

    void aColourChangedWhileFocusedIsWornAfterLeaving() {
        auto* edit = place<TQVEdit>();
        edit->setFocus();
        // SetColor() changes what is worn now, NormalColor what leaving puts back. Code that
        // recolours a focused control sets both, as here.
        edit->SetColor(GEditColor);
        edit->NormalColor = GEditColor;
        leave();
        QCOMPARE(edit->Color(), GEditColor);
    }

    void anotherWindowInFrontIsNoExit() {
        auto* edit = place<TQVEdit>();
        edit->ColorOnFocus = GColorOnFocus;
        edit->setFocus();
        // A parent and a place on the stack go together here because the box is destroyed at the
        // end of the test, before cleanup() deletes the window.
        QDialog box(m_window.get());
        box.show();
        QVERIFY(QTest::qWaitForWindowActive(&box));
        // The edit has lost the keyboard to another window but is still the focus widget of its
        // own, so it keeps the focus colour.
        QCOMPARE(edit->Color(), GColorOnFocus);
        box.close();
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        QCOMPARE(edit->Color(), GColorOnFocus);
        leave();
        // No colour was set in this test, so leaving returns to the white that the edit started
        // with.
        QCOMPARE(edit->Color(), TColor(0xFFFFFF));
    }

    // A message box takes the focus, and the focus comes back on another control: the first
    // one has been left and wears its normal colour again.
    void focusBackOnAnotherControlAfterABox() {
        auto* first = place<TQVEdit>();
        first->ColorOnFocus = GColorOnFocus;
        first->setFocus();
        QCOMPARE(first->Color(), GColorOnFocus);
        // Has to be arranged before ShowPrompt(), since the handler does its work while the box is
        // open and also closes it.
        WhenModal<QMessageBox>([this](QMessageBox* box) {
            // The window's step goes on to the next control while the box is open.
            m_other->setFocus();
            box->accept();
        });
        ShowPrompt(QStringLiteral("必须选择一个选项"));
        m_window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
        // Reactivating the window hands the focus over through the event loop, so the check is
        // retried until it holds.
        QTRY_COMPARE(QApplication::focusWidget(), m_other);
        // The edit lost the focus to the box and never got it back, so no ordinary move from one
        // control to the other marks its exit. It still must not stay in the focus colour.
        QCOMPARE(first->Color(), TColor(0xFFFFFF));
    }

    // --- input methods

    void textFieldsOpenTheRememberedInputMethodNumberFieldsNone() {
        FakeIme ime;
        GImeName = "搜狗拼音";
        auto* text = place<TQVEdit>();
        // Made current only after place(), so the focus moves that happen while the window is set
        // up are not recorded.
        TImeService::SetCurrent(&ime);
        text->setFocus();
        QCOMPARE(text->ImeName, QString("搜狗拼音"));
        QCOMPARE(ime.activated, QStringList{"搜狗拼音"});
        // Qt delivers input-method events only to widgets with this attribute; the number field
        // below is expected to have it switched off.
        QVERIFY(text->testAttribute(Qt::WA_InputMethodEnabled));

        auto* number = place<TQVEdit>();
        // Cleared after place(), which has just deleted the first window, so only what the number
        // field asks for is counted. The text pointer is dead from here on.
        ime.activated.clear();
        number->EditType = etFloat;
        number->setFocus();
        QCOMPARE(number->ImeName, QString());
        QVERIFY(ime.activated.isEmpty());
        QVERIFY(!number->testAttribute(Qt::WA_InputMethodEnabled));
    }

    void whoOpensTheRememberedInputMethod_data() {
        // opens tells whether entry activates the remembered name, remembers whether leaving
        // stores the input method the user has switched on. They are separate columns because the
        // list box does the second without the first.
        QTest::addColumn<QString>("cls");
        QTest::addColumn<int>("kind");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<bool>("remembers");
        QTest::newRow("text edit") << "TQVEdit" << int(etString) << true << true;
        QTest::newRow("phone edit") << "TQVEdit" << int(etPhone) << true << true;
        QTest::newRow("integer edit") << "TQVEdit" << int(etInteger) << false << false;
        QTest::newRow("date combo edit") << "TQVComboEdit" << int(etDate) << false << false;
        QTest::newRow("text combo box") << "TQVComboBox" << int(etString) << true << true;
        QTest::newRow("float combo box") << "TQVComboBox" << int(etFloat) << false << false;
        QTest::newRow("masked edit") << "TQVMEdit" << int(etString) << true << true;
        QTest::newRow("memo") << "TQVDBMemo" << int(etString) << true << true;
        QTest::newRow("list box remembers only") << "TQVListBox" << int(etString) << false << true;
        QTest::newRow("captioned combo edit leaves it alone")
            << "TQVLComboEdit" << int(etString) << false << false;
    }
    void whoOpensTheRememberedInputMethod() {
        QFETCH(QString, cls);
        QFETCH(int, kind);
        QFETCH(bool, opens);
        QFETCH(bool, remembers);
        FakeIme ime;
        // The two layouts differ, so a layout leads back to exactly one name: 0x0805 can only mean
        // the second entry.
        ime.list = {{"搜狗拼音", 0x0804}, {"五笔", 0x0805}};
        GImeName = "搜狗拼音";
        QWidget* control = placeByName(cls);
        setKind(control, TEditTypes(kind));
        TImeService::SetCurrent(&ime);
        control->setFocus();
        QCOMPARE(ime.activated.contains("搜狗拼音"), opens);
        // Needed so that the next setFocus() is a real entry; on a control that already has the
        // focus it would do nothing.
        leave();
        // Nothing remembered yet: what the user switches on in the control is kept on leaving.
        GImeName.clear();
        control->setFocus();
        // Changed after entry, as if the user had switched in the control. On leaving, the layout
        // is looked up in the list and its name is stored, or nothing is, where remembers is
        // false.
        ime.active = 0x0805;
        leave();
        QCOMPARE(GImeName, QString(remembers ? "五笔" : ""));
    }

    void leavingATextFieldRemembersTheActiveInputMethod() {
        FakeIme ime;
        // Two names share the layout 0x0804, so the layout alone does not settle which one was
        // used.
        ime.list = {{"微软拼音", 0x0804}, {"搜狗拼音", 0x0804}, {"英语键盘", 0x0409}};
        auto* text = place<TQVEdit>();
        TImeService::SetCurrent(&ime);
        text->setFocus();
        ime.active = 0x0804; // the user switched an input method on
        leave();
        QCOMPARE(GImeName, QString("搜狗拼音")); // the last of the list with that layout
        // Nothing was remembered on entry, and leaving is then expected not to call
        // RestoreDefault(). The test that starts with a remembered name expects one call.
        QCOMPARE(ime.restored, 0);
    }

    void leavingANumberFieldNeverChangesTheRememberedOne() {
        FakeIme ime;
        ime.list = {{"搜狗拼音", 0x0804}};
        GImeName = "五笔";
        auto* number = place<TQVEdit>();
        TImeService::SetCurrent(&ime);
        // Dates belong with the number fields here: the active layout is in the list, yet its name
        // must not replace the remembered one.
        number->EditType = etDate;
        number->setFocus();
        ime.active = 0x0804;
        leave();
        QCOMPARE(GImeName, QString("五笔"));
    }

    void aSwitchedOnInputMethodGoesBackToTheDefaultOnLeaving() {
        FakeIme ime;
        ime.list = {{"搜狗拼音", 0x0804}};
        GImeName = "搜狗拼音";
        auto* text = place<TQVEdit>();
        TImeService::SetCurrent(&ime);
        text->setFocus();
        ime.active = 0x0804;
        leave();
        // Exactly one call on leaving, and the remembered name survives it, so the next text field
        // can open the same input method again.
        QCOMPARE(ime.restored, 1);
        QCOMPARE(GImeName, QString("搜狗拼音"));
    }

    // --- combo edits

    void disablingTheButtonHidesItAndEnablingGivesTheFirstWidth() {
        auto* edit = place<TQVComboEdit>();
        // 19 is chosen to differ from the initial width, so that the checks below can tell a
        // restored setting from the first width.
        edit->SetButtonWidth(19);
        QCOMPARE(edit->ButtonWidth(), 19);
        edit->SetButtonEnabled(false);
        QVERIFY(edit->Button()->isHidden());
        QCOMPARE(edit->ButtonWidth(), 0);
        // The right margin is the button's width plus 2: 0 + 2 while it is hidden, 21 + 2 = 23
        // once it is back.
        QCOMPARE(edit->textMargins().right(), 2);
        edit->SetButtonEnabled(true);
        QVERIFY(!edit->Button()->isHidden());
        // Enabling does not bring back the 19 that was set; a caller that wants its own width must
        // set it again afterwards.
        QCOMPARE(edit->ButtonWidth(), 21);
        QCOMPARE(edit->textMargins().right(), 23);
    }

    void anInvisibleRuleKeepsADisabledButtonShownAndTheKeyWorking() {
        auto* edit = place<TQVComboEdit>();
        int clicks = 0;
        edit->OnButtonClick = [&] { ++clicks; };
        // Comes before the disabling: in this state a disabled button stays on view instead of
        // being hidden as in the test above.
        edit->SetButtonVisible(false);
        edit->SetButtonEnabled(false);
        QVERIFY(!edit->Button()->isHidden());
        QVERIFY(!edit->Button()->isEnabled());
        click(edit->Button());
        QCOMPARE(clicks, 0);
        edit->setFocus();
        // The key does not go through the button, so it calls the handler even though a mouse
        // click on the disabled button does nothing.
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(clicks, 1);
    }

    void altDownClicksOnceAndTypesNothing() {
        auto* edit = place<TQVComboEdit>();
        int clicks = 0;
        int keys = 0;
        edit->OnButtonClick = [&] { ++clicks; };
        // Counts the characters offered to the key handler. Alt+Down must not appear among them,
        // while the x and y typed at the end do, which proves that the handler is connected.
        edit->OnKeyPress = [&](QChar&) { ++keys; };
        edit->setText("abc");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(clicks, 1);
        QCOMPARE(keys, 0);
        QCOMPARE(edit->text(), QString("abc"));
        click(edit->Button());
        QCOMPARE(clicks, 2);
        typeKeys(edit, "xy");
        QCOMPARE(keys, 2);
    }

    void altDownDoesNothingInTheCaptionedFamily() {
        auto* edit = place<TQVLComboEdit>();
        edit->SetButtonCaption("元");
        edit->setText("abc");
        edit->setFocus();
        QTest::keyClick(edit, Qt::Key_Down, Qt::AltModifier);
        QCOMPARE(edit->text(), QString("abc"));
        // A TColor keeps red in its lowest byte, so 0x0000FF is pure red and is compared with
        // Qt::red below.
        edit->SetButtonColor(0x0000FF);
        // The caption on the button is the label the user sees there.
        const QList<QLabel*> captions = edit->findChildren<QLabel*>();
        // Setting the colour after the caption must reuse the label; a second one would make the
        // count 2.
        QCOMPARE(captions.size(), 1);
        QCOMPARE(captions.first()->text(), QString("元"));
        QCOMPARE(captions.first()->palette().color(QPalette::Window), QColor(Qt::red));
    }

    void enterReachesTheDefaultButton() {
        // A dialog of its own instead of place(), because it is QDialog that turns an Enter left
        // over by the edit into a click on the default button.
        QDialog dialog;
        auto* edit = new TQVComboEdit(&dialog);
        auto* ok = new QPushButton("确定", &dialog);
        ok->setDefault(true);
        ok->move(0, 30);
        int pressed = 0;
        connect(ok, &QPushButton::clicked, [&] { ++pressed; });
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        edit->setFocus();
        typeKeys(edit, "ab\r");
        // One press means that the edit passed Enter on; a control that kept the key for itself
        // would leave this at 0.
        QCOMPARE(pressed, 1);
        QCOMPARE(edit->text(), QString("ab"));
    }

    void withoutDirectInputOnlyTheButtonWorks() {
        auto* edit = place<TQVComboEdit>();
        int clicks = 0;
        edit->OnButtonClick = [&] { ++clicks; };
        edit->SetDirectInput(false);
        edit->setText("abc");
        // Entering a line edit by Tab or Shift+Tab normally selects its text, which setFocus()
        // does not do. Coming in this way makes the check for no selection mean something.
        QTest::keyClick(m_other, Qt::Key_Backtab); // Shift+Tab from the edit below
        QVERIFY(edit->hasFocus());
        QVERIFY(!edit->hasSelectedText());
        QGuiApplication::clipboard()->setText("zz");
        // A letter, Backspace and Ctrl+V in turn, each of which would change "abc" if it were let
        // through.
        typeKeys(edit, "x\b\x16");
        QCOMPARE(edit->text(), QString("abc"));
        // The caller owns the menu that Qt builds here, hence the unique_ptr.
        std::unique_ptr<QMenu> menu(edit->createStandardContextMenu());
        for (QAction* action : menu->actions())
            if (action->objectName() == "edit-paste" || action->objectName() == "edit-cut")
                QVERIFY(!action->isEnabled());
        click(edit->Button());
        QCOMPARE(clicks, 1);
    }

    void ellipsisDotsFollowTheButtonWidth() {
        auto* edit = place<TQVComboEdit>();
        edit->SetGlyphKind(gkEllipsis);
        const QImage dots = edit->Glyph().toImage();
        // A dot is two pixels wide and the gap three, which gives the step of 5. The third dot
        // begins at 14, the last column of the 15, so only its first pixel is there to check.
        QCOMPARE(dots.size(), QSize(15, 4));
        // gap 3, first dot at 4: dots at 4, 9 and 14.
        for (const int x : {4, 5, 9, 10, 14})
            QVERIFY2(qAlpha(dots.pixel(x, 1)) == 255, qPrintable(QString::number(x)));
        // The columns next to the dots must be clear, which fixes their width and not just their
        // place.
        for (const int x : {3, 6, 8, 11, 13})
            QVERIFY2(qAlpha(dots.pixel(x, 1)) == 0, qPrintable(QString::number(x)));
        QVERIFY(qAlpha(dots.pixel(4, 0)) == 0);
    }
};

// The bound controls against a small table.
class TestQVEditBinding : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDatabase> m_db;
    // The members are declared in the order database, query, window, so they are also destroyed
    // the other way round, the same order that cleanup() uses.
    std::unique_ptr<TQuery> m_query;
    std::unique_ptr<QWidget> m_window;
    // Child of the window and new with each place(), like m_other.
    TDataSource* m_source = nullptr;
    QLineEdit* m_other = nullptr;

    // The query is already open when the control is bound, so the control shows the current record
    // as soon as it has its source and field. cls must be one of the names below, since control is
    // used right after the chain.
    QWidget* place(const QString& cls, const QString& field) {
        m_window = std::make_unique<QWidget>();
        m_source = new TDataSource(m_window.get());
        m_source->SetDataSet(m_query.get());
        QWidget* control = nullptr;
        if (cls == "TQVDBEdit") {
            auto* c = new TQVDBEdit(m_window.get());
            c->SetDataSource(m_source);
            c->SetDataField(field);
            control = c;
        } else if (cls == "TQVDBComboEdit") {
            auto* c = new TQVDBComboEdit(m_window.get());
            c->SetDataSource(m_source);
            c->SetDataField(field);
            control = c;
        } else if (cls == "TQVLDBComboEdit") {
            auto* c = new TQVLDBComboEdit(m_window.get());
            c->SetDataSource(m_source);
            c->SetDataField(field);
            control = c;
        } else if (cls == "TQVDBMemo") {
            auto* c = new TQVDBMemo(m_window.get());
            c->SetDataSource(m_source);
            c->SetDataField(field);
            control = c;
        } else if (cls == "TQVDBComboBox") {
            auto* c = new TQVDBComboBox(m_window.get());
            c->SetDataSource(m_source);
            c->SetDataField(field);
            control = c;
        }
        control->setObjectName("control");
        control->setGeometry(10, 10, 200, 24);
        m_other = new QLineEdit(m_window.get());
        m_other->setGeometry(10, 50, 200, 21);
        m_window->resize(240, 90);
        m_window->show();
        if (!QTest::qWaitForWindowActive(m_window.get()))
            qWarning("window not active");
        m_other->setFocus();
        return control;
    }
    // Asks the database itself and not m_query, so it sees what has been posted and nothing that
    // is still being edited. The column goes into the SQL as it stands and must be a plain column
    // name.
    QString stored(const QString& column) const {
        return m_db->value("SELECT " + column + " FROM T_PUPIL WHERE ID = '001'").toString();
    }

private Q_SLOTS:
    void init() {
        m_db = std::make_unique<TestDatabase>();
        QVERIFY2(m_db->isValid(), qPrintable(m_db->error()));
        // The sizes are what the limit tests expect to read back: 10 for ID, 16 for NAME, 20 for
        // NICK. A change here has to be made there too.
        m_db->exec("CREATE TABLE T_PUPIL (ID VARCHAR(10) PRIMARY KEY, NAME VARCHAR(16), NICK VARCHAR(20),"
                   " AGE INTEGER, BIRTHDAY DATE, NOTE MEMO);"
                   "INSERT INTO T_PUPIL VALUES ('001','张三','小三',12,'2010-03-04','好学生');"
                   "INSERT INTO T_PUPIL VALUES ('002','李四','小四',13,NULL,NULL)");
        m_query = std::make_unique<TQuery>();
        // The order puts '001' first, so it is the current record after Open() and Next() leads to
        // '002'.
        m_query->SetSQLText("SELECT * FROM T_PUPIL ORDER BY ID");
        m_query->Open();
    }
    // From user to used: the controls go before the query they show, and the query before its
    // database.
    void cleanup() {
        m_window.reset();
        m_query.reset();
        m_db.reset();
    }

    void boundControlWritesOnLeavingAndShowsTheFieldAfterCancel_data() {
        QTest::addColumn<QString>("cls");
        QTest::newRow("data edit") << "TQVDBEdit";
        QTest::newRow("data combo edit") << "TQVDBComboEdit";
        QTest::newRow("captioned data combo edit") << "TQVLDBComboEdit";
        QTest::newRow("data memo") << "TQVDBMemo";
        QTest::newRow("data combo box") << "TQVDBComboBox";
    }
    void boundControlWritesOnLeavingAndShowsTheFieldAfterCancel() {
        QFETCH(QString, cls);
        QWidget* control = place(cls, "NAME");
        QCOMPARE(shownText(control), QString("张三"));

        // Browsing: typing starts no edit and changes nothing.
        control->setFocus();
        TestInput::typeText(control, "王");
        typeKeys(control, "x\b");
        QCOMPARE(shownText(control), QString("张三"));
        // Typing in a focused control must not start an edit by itself, so the state is checked as
        // well as the text.
        QCOMPARE(m_query->State(), TDataSetState::dsBrowse);

        // From here the same typing is accepted. The control already has the focus, so the
        // setFocus() that follows changes nothing.
        m_query->Edit();
        control->setFocus();
        toEnd(control);
        TestInput::typeText(control, "丰");
        QCOMPARE(shownText(control), QString("张三丰"));
        // While the focus stays, the new text lives only in the control; leaving is what writes it
        // to the field, as the check after leave() shows.
        QCOMPARE(m_query->FieldByName("NAME")->AsString(), QString("张三"));
        leave();
        QCOMPARE(m_query->FieldByName("NAME")->AsString(), QString("张三丰"));
        // Leaving has filled the field but posted nothing, so Cancel() can still take the change
        // back, both on the screen and in the query.
        QCOMPARE(m_query->State(), TDataSetState::dsEdit);

        m_query->Cancel();
        QCOMPARE(shownText(control), QString("张三"));
        QCOMPARE(stored("NAME"), QString("张三"));

        m_query->Edit();
        control->setFocus();
        toEnd(control);
        TestInput::typeText(control, "丰");
        leave();
        // The second round ends in Post() instead of Cancel(), and only then does the table hold
        // the new name.
        m_query->Post();
        QCOMPARE(stored("NAME"), QString("张三丰"));
        m_query->Next();
        QCOMPARE(shownText(control), QString("李四"));
    }

    void postTakesTheTextOfTheFocusedControl() {
        auto* edit = static_cast<TQVDBEdit*>(place("TQVDBEdit", "NAME"));
        m_query->Edit();
        edit->setFocus();
        TestInput::typeText(edit, "丰");
        // There is no leave() before this: Post() has to fetch the text still waiting in the
        // focused control, or the last entry would be lost.
        m_query->Post();
        QCOMPARE(stored("NAME"), QString("张三丰"));
    }

    void theFieldSizeLimitsTheTextInGbkBytes() {
        auto* edit = static_cast<TQVDBEdit*>(place("TQVDBEdit", "NAME"));
        // Nobody set a limit here; the 16 comes from the size of the NAME column.
        QCOMPARE(edit->MaxLength(), 16);
        m_query->Edit();
        edit->setFocus();
        // Selects the old name so that typing replaces it and all 16 bytes are free for the new
        // text: eight characters fit and the ninth is dropped.
        edit->selectAll();
        TestInput::typeText(edit, "一二三四五六七八九");
        QCOMPARE(edit->text(), QString("一二三四五六七八"));
        leave();
        m_query->Post();
        QCOMPARE(stored("NAME"), QString("一二三四五六七八"));
    }

    // A window's limit below what the field holds cuts nothing that is shown: every record is
    // shown whole, typing at its end adds nothing, and a backspace takes one character only.
    void aShorterLimitShowsTheFieldWhole_data() {
        QTest::addColumn<QString>("cls");
        QTest::newRow("data edit") << "TQVDBEdit";
        QTest::newRow("data combo edit") << "TQVDBComboEdit";
        QTest::newRow("captioned data combo edit") << "TQVLDBComboEdit";
        QTest::newRow("data combo box") << "TQVDBComboBox";
    }
    void aShorterLimitShowsTheFieldWhole() {
        QFETCH(QString, cls);
        QWidget* control = place(cls, "NICK");
        // A limit of 2 bytes is room for one Chinese character, while the names in NICK have two,
        // 4 bytes.
        if (auto* edit = dynamic_cast<TQVCustomEdit*>(control))
            edit->SetMaxLength(2);
        else
            dynamic_cast<TQVCustomComboBox*>(control)->SetMaxLength(2);
        // Going forward and back makes the control load both records after the limit was set,
        // which is when a cut would show.
        m_query->Next();
        QCOMPARE(shownText(control), QString("小四"));
        m_query->Prior();
        QCOMPARE(shownText(control), QString("小三"));

        m_query->Edit();
        control->setFocus();
        toEnd(control);
        // The text is already over the limit, so neither a Chinese character nor a single letter
        // may be added, and nothing may be trimmed in the attempt.
        TestInput::typeText(control, "丰");
        typeKeys(control, "x");
        QCOMPARE(shownText(control), QString("小三"));
        typeKeys(control, "\b");
        // Down from 4 bytes to 2, exactly the limit. The backspace must remove one character, not
        // cut the text to size as well.
        QCOMPARE(shownText(control), QString("小"));
        leave();
        m_query->Post();
        QCOMPARE(stored("NICK"), QString("小"));
    }

    void anotherFieldBringsItsOwnSize() {
        auto* edit = static_cast<TQVDBComboEdit*>(place("TQVDBComboEdit", "ID"));
        QCOMPARE(edit->MaxLength(), 10);
        edit->SetDataField("NICK");
        // The limit that came from ID is replaced by the one of NICK, 10 by 20, and the text
        // follows in the same step.
        QCOMPARE(edit->MaxLength(), 20);
        QCOMPARE(edit->text(), QString("小三"));
        // A limit set by the window is kept.
        edit->SetMaxLength(6);
        edit->SetDataField("NAME");
        // NAME alone would give 16. Once a limit has been set by hand, changing the field no
        // longer alters it.
        QCOMPARE(edit->MaxLength(), 6);
    }

    void aNumberFieldRefusesLetters() {
        auto* edit = static_cast<TQVDBEdit*>(place("TQVDBEdit", "AGE"));
        m_query->Edit();
        edit->setFocus();
        edit->selectAll();
        // No EditType is set in this test: the integer column by itself makes the edit drop the
        // letter.
        typeKeys(edit, "1a2");
        QCOMPARE(edit->text(), QString("12"));
    }

    void aTextTheFieldCannotTakeIsReportedAndKeepsTheFocus() {
        // Must exist before leave(), because the refusal is reported at that moment and read from
        // here.
        MessageRecorder messages;
        auto* edit = static_cast<TQVDBEdit*>(place("TQVDBEdit", "BIRTHDAY"));
        m_query->Edit();
        edit->setFocus();
        edit->selectAll();
        // Every character is allowed in a date, so typing goes through; month 13 and day 45 come
        // to light only when the text is written to the field.
        typeKeys(edit, "2010-13-45");
        leave();
        QCOMPARE(messages.messages().size(), 1);
        QCOMPARE(messages.messages().first().kind, TMessageKind::Error);
        // The focus comes back to the edit through the event loop after it has moved away, so the
        // check waits for it.
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QString("2010-13-45"));
        // A refused text does not reach the field, which keeps its earlier value.
        QCOMPARE(m_query->FieldByName("BIRTHDAY")->AsString(), QString("2010-03-04"));
        // Esc shows the field again; the focus may then leave.
        typeKeys(edit, "\x1b");
        QCOMPARE(edit->text(), QString("2010-03-04"));
        leave();
        QVERIFY(m_other->hasFocus());
    }

    void aComboEditKeepsTheFocusSilently() {
        MessageRecorder messages;
        auto* edit = static_cast<TQVDBComboEdit*>(place("TQVDBComboEdit", "BIRTHDAY"));
        m_query->Edit();
        edit->setFocus();
        edit->selectAll();
        typeKeys(edit, "2010-13-45");
        leave();
        // The difference from the plain data edit: the text is refused and the focus returns in
        // the same way, but no message appears.
        QVERIFY(messages.messages().isEmpty());
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QString("2010-13-45"));
        edit->selectAll();
        typeKeys(edit, "2011-01-02");
        leave();
        // After a correction to a possible date the control can be left, and the field takes the
        // new value.
        QCOMPARE(m_query->FieldByName("BIRTHDAY")->AsString(), QString("2011-01-02"));
    }

    void escInATextComboEditShowsTheFieldAgain() {
        auto* edit = static_cast<TQVDBComboEdit*>(place("TQVDBComboEdit", "NAME"));
        m_query->Edit();
        edit->setFocus();
        typeKeys(edit, "xy");
        QCOMPARE(edit->text(), QString("张三xy"));
        typeKeys(edit, "\x1b");
        QCOMPARE(edit->text(), QString("张三"));
        // Esc also selects the restored text, so the next key would replace it.
        QCOMPARE(edit->selectedText(), QString("张三"));
        leave();
        // Leaving after Esc writes back the text now shown, so the typed "xy" must not turn up in
        // the field.
        QCOMPARE(m_query->FieldByName("NAME")->AsString(), QString("张三"));
    }

    void aDropDownListWritesThePickedItem() {
        auto* combo = static_cast<TQVDBComboBox*>(place("TQVDBComboBox", "NICK"));
        // Without a text box the value can only come from the list, so the items must include what
        // the field holds.
        combo->setEditable(false);
        combo->addItems({"小三", "小五"});
        // The items were added after the control was bound. Moving away and back loads the record
        // again, now that its text can be found in the list.
        m_query->Next();
        m_query->Prior();
        QCOMPARE(combo->currentText(), QString("小三"));
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QString("小三")); // browsing: no other item
        m_query->Edit();
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down);
        QCOMPARE(combo->currentText(), QString("小五"));
        leave();
        // leave() has put the picked item into the field; only Post() carries it to the table that
        // stored() reads.
        m_query->Post();
        QCOMPARE(stored("NICK"), QString("小五"));
    }

private:
    void leave() { m_other->setFocus(); }
};

QV_TEST_OWN_MAIN(argc, argv) {
    // Qt needs the application object before any widget exists, and both test classes create
    // widgets.
    QVApplication app(argc, argv);
    // qExec() returns 0 when all is well, so joining the results with OR keeps a failure of the
    // first class even when the second one passes.
    int status = 0;
    {
        // The braces end each test object before the next one starts and while the application is
        // still alive.
        TestQVEditUnit controls;
        status |= QTest::qExec(&controls, argc, argv);
    }
    {
        TestQVEditBinding binding;
        status |= QTest::qExec(&binding, argc, argv);
    }
    return status;
}

#include "tst_qveditunit.moc"
