#pragma once

#include "framework/QVDialog.h"
#include "records/catalogue/CatalogueProfile.h"
#include "records/slots/SlotDefinition.h"

#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPushButton;
class TDatabase;
class TQVComboBox;
class TQVEdit;

// The slot definition dialog "字段选择窗口": one slot of a field catalogue is given a field
// (its kind), a caption, an input mode and a sort flag, or cleared. OK checks the definition
// against the catalogue first and then writes the slot's row in one transaction, so that a
// refused definition leaves the catalogue as it was; "关闭" writes nothing. A slot that keeps its
// field gets only what the definition changes of the row the dialog was given, so that what
// another designer stored meanwhile in the rest of it stays; a slot that changes its field gets
// the new field's row whole.
// A field never shows values typed under another: when a slot's field leaves a free column
// that records still fill, or a new field takes one that they fill, the dialog says how many
// records and empties the column in the same transaction once the administrator agrees;
// refused, nothing changes. A field that a printed total counts but the printouts that ship
// leave out is told how to be printed. The catalogue, its kinds, records and rules are the
// profile's.
class TSlotDialogForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSlotDialogForm(const TSlotDialogProfile& profile, QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label3;
    QLabel* Label4;
    TQVEdit* QVEdit1;
    TQVComboBox* QVComboBox1;
    TQVComboBox* QVComboBox2;
    QCheckBox* CheckBox1;
    QPushButton* Button_ok;
    QPushButton* Button_Close;

    // Preset by the creator; after OK, what the slot now holds.
    QString YearClassId;
    QString FieldName;
    QString DisplayName;
    QString FieldType;
    QString FindType;
    QString FieldWidth;
    QString DisplayWidth;
    QString FieldOrder;

    void Button_okClick();
    void QVComboBox1Change();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void FormShow();
    // Refuses with text, leaving the dialog open; focus goes to the given box if it is enabled.
    void refuse(const QString& text, QWidget* focus);
    // The statement's school-year condition ("YEAR_CLASS_ID = ? AND ") and its value.
    QString yearCondition() const;
    QVariantList yearValues() const;
    // How many of the records the catalogue lays out hold a value in the field's column; none
    // when it is not a free column.
    int valuesIn(const QString& field) const;
    // Empties the field's column in those records.
    void clearValues(TDatabase& database, const QString& field) const;
    // The records' condition on the catalogue's school year ("... AND "), and its value.
    QString recordsCondition() const;
    QVariantHash recordsValues() const;
    // Whether the administrator agrees that the values go; asked only when there are some.
    static bool valuesMayGo(int count, const QString& question);
    // The field on a column the slot leaves (left) gives way to the one on the column it takes
    // (taken; none when the slot is emptied): the maps' rows of the left field follow it when
    // it is the same field on the taken column and go otherwise; rows that name the taken column
    // were kept for a field gone from it, and go.
    // The field the slot holds, as the dialog was given it.
    TCatalogueRow shownRow() const;
    void carryMaps(TDatabase& database, const TCatalogueRow& left, const TCatalogueRow& taken) const;
    // Writes over the stored row of the kind the slot keeps what the definition changes of the
    // row the dialog was given: the kind's own columns, the caption, the find type of the input
    // mode, and the sort flag when its box changed (a flag never given takes the box's). False
    // when the year's catalogue has no row of the kind (a fixed slot never written, or one
    // emptied meanwhile).
    bool changeRow(TDatabase& database, const TSlotKind& kind, const QString& caption,
                   const QString& findType, const QString& orderType) const;
    // Empties the value list of a free column no school year keeps a field on: its values were
    // chosen for a field gone, and the next field on the column would offer them.
    void dropUnkeptList(TDatabase& database, const QString& field) const;

    TSlotDefinitionRules m_rules;
    // The sort flag as the dialog showed it.
    bool m_shownSortKey = false;
};
