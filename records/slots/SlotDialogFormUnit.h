#pragma once

#include "framework/QVDialog.h"
#include "records/slots/SlotDefinition.h"

#include <QString>
#include <QVariant>

class QCheckBox;
class QLabel;
class QPushButton;
class TQVComboBox;
class TQVEdit;

// The slot definition dialog "字段选择窗口": one slot of a field catalogue is given a field
// (its kind), a caption, an input mode and a sort flag, or cleared. OK checks the definition
// against the catalogue first and then replaces the slot's row in one transaction, so that a
// refused definition leaves the catalogue as it was; "关闭" writes nothing. The catalogue, its
// kinds and rules are the profile's.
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

    TSlotDefinitionRules m_rules;
};
