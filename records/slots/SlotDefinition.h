#pragma once

#include <QList>
#include <QString>

// The rules of the slot definition dialog, free of widgets: which fields a slot can be given
// (the kinds), the values a row of the field catalogue gets for each, how the kind and
// input-mode boxes start and follow a change of kind, and the kinds pinned to one slot. The
// members of the family (students, staff, class teachers) differ only in their profile.

// A kind the kind box offers: its label, the catalogue column it names and that column's row
// values.
struct TSlotKind {
    QString Label;
    QString Field;
    QString FieldType;
    int Width = 0;
    int DisplayWidth = 0;
    QString FindType;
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

private:
    const TSlotDialogProfile& m_profile;
};
