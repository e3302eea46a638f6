#pragma once

#include "framework/QVQueryUnit.h"
#include "records/slots/SlotDesignerFormUnit.h"
#include "records/slots/SlotDialogFormUnit.h"
#include "records/slots/SlotLayout.h"
#include "tests/records/support/SlotDialogInput.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInput.h"
#include "tests/support/WhenModal.h"

#include <QFrame>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <memory>
#include <type_traits>

// How the tests drive a member's layout designer: over its catalogue table as the member's list
// window hands it over, slot by slot through the member's slot dialog, and what they read back
// from the table and the previews.

// The catalogue as the list window opens it for the designer: by slot, the year's rows only
// when the catalogue is kept per school year.
std::unique_ptr<TQVQuery> OpenSlotCatalogue(const QString& table, const QString& year = QString());

// Hands the open catalogue and the school year to the designer and shows it.
void ShowSlotDesigner(TSlotDesignerForm& form, TQVQuery& catalogue, const QString& year = QString());

// Where the named preview stands: "Left,Top,Width", or "missing" when the designer has none.
QString PreviewPlace(const TSlotDesignerForm& form, const QString& name);

// Every row of the catalogue table, every year's, every column (NULL told from empty), in an
// order of their own: what a refusal must leave as it was.
QString CatalogueSnapshot(const QString& table);

// A field's row, of the year when one is given:
// caption/type/width/display width/find type/sort flag/slot, empty when there is none.
QString CatalogueRow(const QString& table, const QString& field, const QString& year = QString());

// The two halves of a test table's "name=value" entry: a field and its row, a preview and its
// place, a slot and its caption.
inline QString PairName(const QString& pair) {
    return pair.section(QLatin1Char('='), 0, 0);
}
inline QString PairValue(const QString& pair) {
    return pair.section(QLatin1Char('='), 1);
}

// The school year a designer of a catalogue kept per year is opened on.
inline const QString SlotDesignerYear = QStringLiteral("001");

// What a test class of a member's designer holds beside its database: the designer's own form
// and slot dialog classes (or the kit's, given the member's profile), its catalogue table and,
// for a catalogue kept per school year, the year the designer is opened on.
template <typename Designer, typename Dialog> class SlotDesignerTest {
protected:
    explicit SlotDesignerTest(QString table, QString year = QString())
        : m_table(std::move(table))
        , m_year(std::move(year)) {}
    // The kit's designer over the member's catalogue, on SlotDesignerYear when it is kept per year.
    explicit SlotDesignerTest(const TSlotDesignerProfile& profile)
        : m_table(profile.Dialog->Table)
        , m_year(profile.Dialog->YearColumn.isEmpty() ? QString() : SlotDesignerYear)
        , m_profile(&profile) {}

    const QString& table() const { return m_table; }
    const QString& year() const { return m_year; }

    QString snapshot() const { return CatalogueSnapshot(m_table); }
    QString row(const QString& field) const { return CatalogueRow(m_table, field, m_year); }

    // The designer over the catalogue as it now stands.
    std::unique_ptr<Designer> designer() {
        m_catalogue = OpenSlotCatalogue(m_table, m_year);
        std::unique_ptr<Designer> form;
        if constexpr (std::is_default_constructible_v<Designer>)
            form = std::make_unique<Designer>();
        else
            form = std::make_unique<Designer>(*m_profile);
        ShowSlotDesigner(*form, *m_catalogue, m_year);
        return form;
    }

    // From cleanup, before the database goes.
    void closeCatalogue() { m_catalogue.reset(); }

    // Clicks a slot's button and answers its dialog with the driver.
    static void editSlot(TSlotDesignerForm& form, int slot, std::function<void(Dialog*)> drive) {
        WhenModal<Dialog>(std::move(drive));
        QTest::mouseClick(form.SpeedButton(slot), Qt::LeftButton);
    }

    // Gives the slot's dialog the answer and presses "确定"; a dialog that refuses it stays open
    // and is closed after. Whether it stayed open.
    static bool defineSlot(TSlotDesignerForm& form, int slot, const SlotAnswer& answer) {
        bool stayedOpen = false;
        editSlot(form, slot, [&](Dialog* dialog) {
            FillSlotDialog(dialog, answer);
            QTest::mouseClick(dialog->Button_ok, Qt::LeftButton);
            stayedOpen = dialog->isVisible();
            if (stayedOpen)
                QTest::mouseClick(dialog->Button_Close, Qt::LeftButton);
        });
        return stayedOpen;
    }

    static QWidget* preview(TSlotDesignerForm& form, const QString& name) {
        return TestInput::part<QWidget>(form.Panel3, name);
    }

    static QString place(const TSlotDesignerForm& form, const QString& name) {
        return PreviewPlace(form, name);
    }

    // The columns of a member's definitions table, one answer to a slot's dialog a row, as
    // checkDefinition() reads them.
    static void definitionColumns() {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("kind"); // null: the kind box as the dialog shows it
        QTest::addColumn<QString>("mode"); // empty: the mode box as it is
        QTest::addColumn<bool>("sortKey");
        QTest::addColumn<QString>("message");  // empty: the definition is taken
        QTest::addColumn<QStringList>("rows"); // field=row after OK ("" when the field has none)
        QTest::addColumn<QString>("placed");   // preview=Left,Top,Width after OK, empty: none
    }

    // Opens the designer over the catalogue as it now stands and gives the slot's dialog the
    // test row's answer. A refusal keeps the dialog open with its one message and leaves every
    // row of the catalogue, the slot's button and the designer's Changed as they were; a
    // definition closes the dialog without a word, tells the creator the layout changed, puts
    // the trimmed caption (or the free slot's) on the button, writes the rows and shows the
    // preview in its place. The caller checks QTest::currentTestFailed() before going on.
    void checkDefinition() {
        QFETCH(int, slot);
        QFETCH(QString, caption);
        QFETCH(QString, kind);
        QFETCH(QString, mode);
        QFETCH(bool, sortKey);
        QFETCH(QString, message);
        QFETCH(QStringList, rows);
        QFETCH(QString, placed);
        const QString before = snapshot();
        auto form = designer();
        const QString buttonBefore = form->SpeedButton(slot)->text();
        MessageRecorder messages;
        const bool stayedOpen = defineSlot(*form, slot, {caption, kind, mode, sortKey});

        if (!message.isEmpty()) {
            QVERIFY(stayedOpen);
            QCOMPARE(messages.texts(), QStringList{message});
            QCOMPARE(snapshot(), before);
            QCOMPARE(form->SpeedButton(slot)->text(), buttonBefore);
            QVERIFY(!form->Changed);
            return;
        }
        QVERIFY(!stayedOpen);
        QCOMPARE(messages.texts(), QStringList());
        QVERIFY(form->Changed);
        const QString trimmed = caption.trimmed();
        QCOMPARE(form->SpeedButton(slot)->text(), trimmed.isEmpty() ? FreeSlotCaption() : trimmed);
        for (const QString& expected : rows)
            QCOMPARE(row(PairName(expected)), PairValue(expected));
        if (!placed.isEmpty()) {
            QCOMPARE(place(*form, PairName(placed)), PairValue(placed));
            QVERIFY(preview(*form, PairName(placed))->isVisible());
        }
    }

private:
    const QString m_table;
    const QString m_year;
    const TSlotDesignerProfile* m_profile = nullptr;
    std::unique_ptr<TQVQuery> m_catalogue;
};
