#include "records/slots/SlotLayoutApplier.h"
#include "students/profiles/StudentsSlotProfiles.h"

#include "framework/QVEditUnit.h"
#include "platform/data/TDataSource.h"

#include <QLabel>
#include <QTest>
#include <QWidget>

namespace {

// The student editor's record panel as the form builds it: every slot control out of sight,
// every caption reading free.
class EditorPanel : public QWidget {
public:
    EditorPanel() {
        resize(950, 234);
        add<TQVDBEdit>("QVDBEdit41", 63, 10);
        add<TQVDBEdit>("QVDBEdit5", 264, 10);
        add<TQVDBComboBox>("QVDBComboBox_STUDENTS_SEX", 0, 400);
        add<TQVDBEdit>("QVDBEdit_STUDENTS_SEX", 0, 420);
        add<TQVDBComboEdit>("QVDBComboEdit_STUDENTS_BIRTHDAY", 0, 440);
        for (int n : {2, 3, 4, 16}) {
            add<TQVDBEdit>(QStringLiteral("QVDBEdit_STUDENTS_TEXT_FIELD%1").arg(n), 0, 460 + n);
            add<TQVDBComboEdit>(QStringLiteral("QVDBComboEdit_STUDENTS_TEXT_FIELD%1").arg(n), 0, 500 + n);
        }
        add<TQVDBEdit>("QVDBEdit_STUDENTS_TEXT_NOTE", 0, 540)->resize(738, 20);
        for (int slot = 1; slot <= 37; ++slot) {
            auto* label = new QLabel(QStringLiteral("未定义"), this);
            label->setObjectName(QStringLiteral("Label%1").arg(slot));
            const int column = slot == 37 ? 0 : (slot - 1) % 4;
            label->setGeometry(1 + 201 * column, slot == 37 ? 194 : 14 + 20 * ((slot - 1) / 4), 60, 12);
        }
    }

    template <typename Control> Control* add(const QString& name, int left, int top) {
        auto* control = new Control(this);
        control->setObjectName(name);
        control->setGeometry(left, top, 135, 20);
        control->SetTabStop(false);
        return control;
    }
    QWidget* control(const char* name) const { return findChild<QWidget*>(QString::fromLatin1(name)); }
    QLabel* label(int slot) const { return findChild<QLabel*>(QStringLiteral("Label%1").arg(slot)); }
};

QList<TSlotCatalogueRow> schoolDefaults() {
    auto row = [](const char* field, const char* type, const QString& caption, double slot) {
        return TSlotCatalogueRow{QString::fromLatin1(field), QString::fromLatin1(type), caption, slot};
    };
    return {row("STUDENTS_ID", "T", QStringLiteral("学号"), 1),
            row("STUDENTS_NAME", "T", QStringLiteral("姓名"), 2),
            row("STUDENTS_SEX", "B", QStringLiteral("性别"), 3),
            row("STUDENTS_BIRTHDAY", "D", QStringLiteral("出生日期"), 4),
            row("STUDENTS_TEXT_FIELD2", "DT", QStringLiteral("民族"), 5),
            row("STUDENTS_TEXT_FIELD3", "T", QStringLiteral("父母姓名"), 6),
            row("STUDENTS_TEXT_FIELD4", "T", QStringLiteral("联系电话"), 7),
            row("STUDENTS_TEXT_FIELD16", "T", QStringLiteral("联系地址"), 9),
            row("STUDENTS_TEXT_NOTE", "T", QStringLiteral("备注"), 37)};
}

} // namespace

class TestSlotLayoutApplier : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void defaultCatalogueOnTheWidgets() {
        EditorPanel panel;
        TDataSource source;
        ApplySlotLayout(&panel, TSlotLayoutModel(StudentsEditorSlotProfile()).LoadFieldSlots(schoolDefaults()), &source);

        auto* sex = static_cast<TQVDBComboBox*>(panel.control("QVDBComboBox_STUDENTS_SEX"));
        QCOMPARE(sex->pos(), QPoint(465, 10));
        QCOMPARE(sex->DataField(), QStringLiteral("STUDENTS_SEX"));
        QCOMPARE(sex->DataSource(), &source);
        // The read-only view covers the drop-down, on the same field.
        auto* view = static_cast<TQVDBEdit*>(panel.control("QVDBEdit_STUDENTS_SEX"));
        QCOMPARE(view->pos(), QPoint(465, 10));
        QCOMPARE(view->DataField(), QStringLiteral("STUDENTS_SEX"));
        QCOMPARE(panel.children().indexOf(view), panel.children().size() - 1);

        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD4")->geometry(), QRect(465, 30, 336, 20));
        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD16")->geometry(), QRect(63, 50, 738, 20));
        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD2")->y(), 1000);
        QCOMPARE(panel.control("QVDBEdit_STUDENTS_TEXT_NOTE")->geometry(), QRect(63, 70, 738, 20));
        QVERIFY(static_cast<TQVDBEdit*>(panel.control("QVDBEdit_STUDENTS_TEXT_NOTE"))->TabStop());
        QVERIFY(!static_cast<TQVDBEdit*>(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD2"))->TabStop());

        QCOMPARE(panel.label(1)->text(), QStringLiteral("学号"));
        QCOMPARE(panel.label(37)->y(), 74);
        QVERIFY(!panel.label(8)->isVisibleTo(&panel));
        QVERIFY(panel.label(7)->isVisibleTo(&panel));

        // Tab goes number, name, then slot by slot, and the note last.
        const QStringList expected{"QVDBEdit41", "QVDBEdit5", "QVDBComboBox_STUDENTS_SEX",
                                   "QVDBComboEdit_STUDENTS_BIRTHDAY", "QVDBComboEdit_STUDENTS_TEXT_FIELD2",
                                   "QVDBEdit_STUDENTS_TEXT_FIELD3", "QVDBEdit_STUDENTS_TEXT_FIELD4",
                                   "QVDBEdit_STUDENTS_TEXT_FIELD16", "QVDBEdit_STUDENTS_TEXT_NOTE"};
        QStringList chain;
        QWidget* first = panel.control("QVDBEdit41");
        QWidget* widget = first;
        do {
            if (expected.contains(widget->objectName()))
                chain << widget->objectName();
            widget = widget->nextInFocusChain();
        } while (widget != first);
        QCOMPARE(chain, expected);
    }

    // A field whose order names no slot it can take is bound but stays out of sight, so Tab
    // must never reach it; the same field in a slot is a tab stop.
    void controlWithoutSlotIsNoTabStop_data() {
        QTest::addColumn<double>("slot");
        QTest::addColumn<bool>("tabStop");
        QTest::newRow("slot 2 is the name's") << 2.0 << false;
        QTest::newRow("no order") << 0.0 << false;
        QTest::newRow("a fraction") << 6.5 << false;
        QTest::newRow("slot 6") << 6.0 << true;
    }
    void controlWithoutSlotIsNoTabStop() {
        QFETCH(double, slot);
        QFETCH(bool, tabStop);
        EditorPanel panel;
        TDataSource source;
        QList<TSlotCatalogueRow> catalogue = schoolDefaults();
        catalogue[5].Slot = slot;
        ApplySlotLayout(&panel, TSlotLayoutModel(StudentsEditorSlotProfile()).LoadFieldSlots(catalogue), &source);
        auto* edit = static_cast<TQVDBEdit*>(panel.control("QVDBEdit_STUDENTS_TEXT_FIELD3"));
        QCOMPARE(edit->DataField(), QStringLiteral("STUDENTS_TEXT_FIELD3"));
        QCOMPARE(edit->TabStop(), tabStop);
        QCOMPARE(edit->y() < 234, tabStop);
    }
};

QTEST_MAIN(TestSlotLayoutApplier)
#include "tst_slotlayoutapplier.moc"
