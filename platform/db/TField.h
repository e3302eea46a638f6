#pragma once

#include "platform/db/FieldTypes.h"

#include <QList>
#include <QString>
#include <QVariant>

class EConvertError;
class TDataSet;

enum class TFieldKind { fkData, fkLookup };

// One column of a dataset's current record. Reads and writes go to the dataset's current
// row (or its edit buffer while a record is edited or inserted).
class TField {
public:
    TField(TDataSet* dataSet, QString name, ColumnType type, int slot, TFieldKind kind = TFieldKind::fkData);

    TDataSet* DataSet() const { return m_dataSet; }
    const QString& FieldName() const { return m_name; }
    TFieldType DataType() const { return m_type.type; }
    int Size() const { return m_type.size; }
    TFieldKind FieldKind() const { return m_kind; }
    bool IsNumeric() const;
    // Position of the value inside the dataset's rows (not the display order).
    int Slot() const { return m_slot; }

    // Display order among the dataset's fields; assigning moves the field.
    int Index() const;
    void SetIndex(int index);

    QString DisplayLabel() const { return m_displayLabel.isEmpty() ? m_name : m_displayLabel; }
    void SetDisplayLabel(const QString& label) { m_displayLabel = label; }
    int DisplayWidth() const { return m_displayWidth; }
    void SetDisplayWidth(int characters) { m_displayWidth = characters; }
    bool Visible() const { return m_visible; }
    void SetVisible(bool visible) { m_visible = visible; }
    bool ReadOnly() const { return m_readOnly; }
    void SetReadOnly(bool readOnly) { m_readOnly = readOnly; }
    Qt::Alignment Alignment() const;

    QVariant Value() const;
    void SetValue(const QVariant& value);
    // The value the record had when its editing started (or as read from the table for a
    // cached change).
    QVariant OldValue() const;
    bool IsNull() const { return Value().isNull(); }
    void Clear() { SetValue(QVariant()); }

    // Text as the program shows and compares it: dates "yyyy-mm-dd", numbers in their
    // shortest form, null as "".
    QString AsString() const { return Text(Value()); }
    // Parses by kind. Throws EConvertError for a text that is not a number or date, with the
    // user's words for it. A string longer than the field's size in GBK bytes keeps the
    // characters that fit.
    void SetAsString(const QString& text);
    double AsFloat() const;
    qlonglong AsInteger() const;

    // The text of a value of this field's kind.
    QString Text(const QVariant& value) const;
    // The number a value of this field stands for (null is 0); throws EConvertError as
    // AsFloat does.
    double Float(const QVariant& value) const;
    // The value a text stands for in this field's kind (the parsing of SetAsString).
    QVariant Parse(const QString& text) const;

    // Lookup definition: the value is ResultField of the row of LookupDataSet whose
    // LookupKeyFields equals this dataset's KeyFields.
    TDataSet* LookupDataSet = nullptr;
    QString KeyFields;
    QString LookupKeyFields;
    QString LookupResultField;

    // The user's words for a text that is not a date.
    static const QString& BadDateText();

private:
    EConvertError BadData(const QString& text) const;

    friend class TDataSet;
    TDataSet* m_dataSet;
    QString m_name;
    ColumnType m_type;
    int m_slot;
    TFieldKind m_kind;
    QString m_displayLabel;
    int m_displayWidth = 0;
    bool m_visible = true;
    bool m_readOnly = false;
    // A lookup field's key fields as slots of its dataset's rows, found once per open.
    QList<int> m_lookupKeySlots;
};
