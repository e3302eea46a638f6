#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class TDatabase;

// The rules of the slot definition dialog, free of widgets: which fields a slot can be given
// (the kinds), the values a row of the field catalogue gets for each, how the kind and
// input-mode boxes start and follow a change of kind, the kinds pinned to one slot, where the
// records keep the fields' values and what the printouts that ship leave out. The members of
// the family (students, scores, staff, class teachers) differ only in their profile.

// A kind the kind box offers: its label, the catalogue column it names and that column's row
// values.
struct TSlotKind {
    QString Label;
    QString Field;
    QString FieldType;
    int Width = 0;
    int DisplayWidth = 0;
    QString FindType;
    // A value of the record's own whatever the slot calls it (the number, the name, the sex, the
    // birthday, the identity card, the term, the note): it stays in the records when its slot is
    // emptied, and shows again when the kind is given a slot. Any other kind is a free column,
    // whose values mean what the caption of the field on it says.
    bool Own = false;
};

// Where the records keep the values of the catalogue's fields: their table and, for a catalogue
// kept per school year, the condition (with the year as :YEAR) that picks the records the
// year's catalogue lays out. A free column that a field leaves, or that a new field takes, is
// emptied in these records, or the next field on it would show values typed under another.
struct TSlotRecords {
    QString Table;
    QString YearScope;
    // Writes again what the records derive from their catalogued fields (the score totals), for
    // the records of the year, in the transaction of a change that brings or takes a field;
    // none: the records derive nothing.
    void (*Rederive)(TDatabase& database, const QString& year) = nullptr;
};

// A table of settings that names the catalogue's fields by their columns, per school year in
// the catalogue's year column (the import's column map: which sheet heading fills which field).
struct TSlotFieldMap {
    QString Table;
    QString Column;
};

// The value list of a text column (a value-list field's choices): one table a column, kept for
// every school year's field on the column.
inline QString ValueListTable(const QString& field) {
    return QStringLiteral("QV_") + field + QStringLiteral("_TABLE");
}

// Fields that a printed total counts, of which the printouts that ship print only some, by the
// kind of school (the score sheet's scores): a slot newly given one they leave out is told how
// to print it, or the paper would show a total that its scores do not add up to.
struct TSlotPrintouts {
    QStringList Totalled;
    // The program option that names the kind of school, and the fields printed with it on and off.
    QString SchoolOption;
    QStringList PrintedWhenOn;
    QStringList PrintedWhenOff;
    // %1 the new field's caption; %2 and %3 the kinds of the first and the last field printed.
    QString Notice;
};

// The input-mode box: its two entries, or the entry it already shows.
enum class TSlotInputMode { Keep, Direct, Choose };

inline const QString& DirectInputText() {
    static const QString text = QStringLiteral("直接输入");
    return text;
}
inline const QString& ChooseInputText() {
    static const QString text = QStringLiteral("选择输入");
    return text;
}

// How the boxes start for a slot holding Field (when no rule names it: its kind shown,
// both boxes enabled, the mode from the find type).
struct TSlotShowRule {
    QString Field;
    bool ShowsKind = true;
    bool KindEnabled = true;
    TSlotInputMode Mode = TSlotInputMode::Keep;
    bool ModeEnabled = true;
};

// What a newly picked kind does to the input-mode box: the first rule whose text the kind
// contains (or equals, when Exact) sets the mode and locks the box; no rule: the entry stays
// and the box is enabled.
struct TSlotChangeRule {
    QString Text;
    bool Exact = false;
    TSlotInputMode Mode = TSlotInputMode::Keep;
};

// A kind that only one slot (compared as the slot's text) may take, and the refusal otherwise.
struct TSlotPinnedKind {
    QString Label;
    QString Slot;
    QString Message;
};

struct TSlotDialogProfile {
    // The dialog's component name.
    QString FormName;
    QString Table;
    // The school-year column of the catalogue and so of every statement; empty: none.
    QString YearColumn;
    QList<TSlotKind> Kinds;
    QList<TSlotShowRule> ShowRules;
    QList<TSlotChangeRule> ChangeRules;
    QList<TSlotPinnedKind> Pinned;
    TSlotRecords Records;
    // What a field takes along when it leaves its column: its rows of these maps follow it to
    // the column it takes as the same field, and go otherwise.
    QList<TSlotFieldMap> FieldMaps;
    TSlotPrintouts Printouts;
};

// The two boxes as the dialog shows them.
struct TSlotInputState {
    QString Kind;
    bool KindEnabled = true;
    QString Mode;
    bool ModeEnabled = true;
};

class TSlotDefinitionRules {
public:
    explicit TSlotDefinitionRules(const TSlotDialogProfile& profile);

    const TSlotDialogProfile& Profile() const { return m_profile; }
    QStringList KindLabels() const;
    // The column of an exactly matching kind label, else empty.
    QString FieldOfKindName(const QString& label) const;
    // The kind of a column; null when the profile has none.
    const TSlotKind* FieldDefaults(const QString& field) const;
    // The boxes for a slot that holds field with find type findType.
    TSlotInputState ShowState(const QString& field, const QString& findType) const;
    // The mode box after the kind box changed to kindText while it showed mode.
    TSlotInputState ChangeState(const QString& kindText, const QString& mode) const;
    // The refusal of a pinned kind outside its slot, else empty.
    QString PinnedRefusal(const QString& kindText, const QString& slot) const;
    // The find type a row of this kind gets: a text entered from a value list is "DT".
    static QString WrittenFindType(const TSlotKind& kind, const QString& mode);
    // Whether the field is a free column, whose values belong to the field on it: a kind of the
    // profile that is not the record's own.
    bool IsFreeColumn(const QString& field) const;
    // What a slot newly given the field under the caption is told when the printouts that ship
    // leave the field out of a printed total, with the school option on or off; else empty.
    QString UnprintedNotice(const QString& field, const QString& caption, bool schoolOptionOn) const;

private:
    const TSlotDialogProfile& m_profile;
};
