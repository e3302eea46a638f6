/*
 * Answers the slot dialog's questions by searching the lists of a profile from the front, without
 * touching widgets or the database. In the show and change rules the first match decides, so their
 * order in the profile matters. The rules object keeps a reference to the profile, which must
 * outlive it.
 */
#include "records/slots/SlotDefinition.h"

#include <QStringList>

namespace {

QString modeText(TSlotInputMode mode, const QString& kept) {
    switch (mode) {
    case TSlotInputMode::Direct:
        return DirectInputText();
    case TSlotInputMode::Choose:
        return ChooseInputText();
    case TSlotInputMode::Keep:
        break;
    }
    // Keep hands back what the caller passed, so a rule can lock the box without changing its
    // entry.
    return kept;
}

} // namespace

TSlotDefinitionRules::TSlotDefinitionRules(const TSlotDialogProfile& profile)
    : m_profile(profile) {}

QStringList TSlotDefinitionRules::KindLabels() const {
    QStringList labels;
    for (const TSlotKind& kind : m_profile.Kinds)
        labels << kind.Label;
    return labels;
}

QString TSlotDefinitionRules::FieldOfKindName(const QString& label) const {
    for (const TSlotKind& kind : m_profile.Kinds) {
        if (kind.Label == label)
            return kind.Field;
    }
    return {};
}

// The pointer leads into the profile's own list and is good only while that list stays unchanged.
const TSlotKind* TSlotDefinitionRules::FieldDefaults(const QString& field) const {
    for (const TSlotKind& kind : m_profile.Kinds) {
        if (kind.Field == field)
            return &kind;
    }
    return nullptr;
}

TSlotInputState TSlotDefinitionRules::ShowState(const QString& field, const QString& findType) const {
    TSlotInputState state;
    // The find type gives the starting mode; a show rule below can still override it.
    const bool chosen = findType == QLatin1String("DT") || findType == QLatin1String("D");
    state.Mode = chosen ? ChooseInputText() : DirectInputText();
    const TSlotKind* kind = FieldDefaults(field);
    if (kind)
        state.Kind = kind->Label;
    for (const TSlotShowRule& rule : m_profile.ShowRules) {
        if (rule.Field != field)
            continue;
        if (!rule.ShowsKind)
            state.Kind.clear();
        state.KindEnabled = rule.KindEnabled;
        state.Mode = modeText(rule.Mode, state.Mode);
        state.ModeEnabled = rule.ModeEnabled;
        break;
    }
    return state;
}

// The kind box stays enabled whatever the rule. A broad "contains" rule placed ahead of an exact
// one takes the kinds of both.
TSlotInputState TSlotDefinitionRules::ChangeState(const QString& kindText, const QString& mode) const {
    TSlotInputState state{.Kind = kindText, .Mode = mode};
    for (const TSlotChangeRule& rule : m_profile.ChangeRules) {
        if (rule.Exact ? kindText == rule.Text : kindText.contains(rule.Text)) {
            state.Mode = modeText(rule.Mode, mode);
            state.ModeEnabled = false;
            break;
        }
    }
    return state;
}

QString TSlotDefinitionRules::PinnedRefusal(const QString& kindText, const QString& slot) const {
    for (const TSlotPinnedKind& pinned : m_profile.Pinned) {
        if (kindText == pinned.Label && slot != pinned.Slot)
            return pinned.Message;
    }
    return {};
}

// Only a String kind follows the mode box; a kind of another type keeps its own find type even
// when the box says to choose.
QString TSlotDefinitionRules::WrittenFindType(const TSlotKind& kind, const QString& mode) {
    if (mode == ChooseInputText() && kind.FieldType == QLatin1String("String"))
        return QStringLiteral("DT");
    return kind.FindType;
}

bool TSlotDefinitionRules::IsFreeColumn(const QString& field) const {
    const TSlotKind* kind = FieldDefaults(field);
    // An empty or unknown field is not free either, which keeps callers from clearing or deleting
    // anything for a slot without a field.
    return kind && !kind->Own;
}

QString TSlotDefinitionRules::UnprintedNotice(const QString& field, const QString& caption,
                                              bool schoolOptionOn) const {
    const TSlotPrintouts& printouts = m_profile.Printouts;
    const QStringList& printed = schoolOptionOn ? printouts.PrintedWhenOn : printouts.PrintedWhenOff;
    if (!printouts.Totalled.contains(field) || printed.isEmpty() || printed.contains(field))
        return {};
    const auto label = [this](const QString& printedField) {
        const TSlotKind* kind = FieldDefaults(printedField);
        return kind ? kind->Label : printedField;
    };
    // The three-argument form fills all places in one pass, so a caption that itself contains "%2"
    // is left as typed.
    return printouts.Notice.arg(caption, label(printed.first()), label(printed.last()));
}
