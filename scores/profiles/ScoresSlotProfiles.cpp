/*
 * Describes, as one constant profile, where the score editor puts its fields and which controls it
 * has for them. A catalogue row's find type and field name choose a placer, the placer names the
 * control, and the control list describes that control under the same name. Both halves build
 * their names from the same prefixes and fields, so a name changed in one has to change in the
 * other. The profile is made on the first call and shared from then on.
 */
#include "scores/profiles/ScoresSlotProfiles.h"

namespace {

const QString Edit = QStringLiteral("QVDBEdit_");
const QString ComboEdit = QStringLiteral("QVDBComboEdit_");
const QString Term = QStringLiteral("SUBJECT_YEAR_FIELD");
const QString Text = QStringLiteral("SUBJECT_TEXT_FIELD");
const QString Date = QStringLiteral("SUBJECT_DATE_FIELD");
const QString Score = QStringLiteral("SUBJECT_NUMBER_FIELD");
const QString Remark = QStringLiteral("SUBJECT_TEXT_NOTE");

TSlotProfile makeEditor() {
    // The term is a text field like the four texts: a value-list form and a plain form.
    auto termAnd = [](const QString& control, const QString& twin) {
        // Called with the prefixes both ways round: for DT the term's control is
        // QVDBComboEdit_SUBJECT_YEAR_FIELD and its twin QVDBEdit_SUBJECT_YEAR_FIELD, for T the
        // reverse.
        QList<TSlotFieldControl> fields{{.Field = Term,
                                         .Control = control + Term,
                                         .Twin = twin + Term,
                                         .FirstSlot = 1,
                                         .LastSlot = 36,
                                         .TextSlot = true}};
        return fields + NumberedSlotFields(Text, 4, control, twin, 1, 36, true);
    };
    const TSlotPlacer dates{.FindTypes = {QStringLiteral("D")},
                            .Fields = NumberedSlotFields(Date, 4, ComboEdit, {}, 1, 36, false)};
    const TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")}, .Fields = termAnd(ComboEdit, Edit)};
    const TSlotPlacer texts{.FindTypes = {QStringLiteral("T")}, .Fields = termAnd(Edit, ComboEdit)};
    // A T row may be a text or a score; the two placers have no field in common, so the field name
    // settles it.
    const TSlotPlacer scores{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")},
                             .Fields = NumberedSlotFields(Score, 36, Edit, {}, 1, 36, false)};

    TSlotProfile profile;
    profile.FirstWideningSlot = 1;
    // The remark's slot 37 lies just past the placers' range of 1 to 36, so no placed field can
    // land on it. The term's entry is kept to an empty catalogue because otherwise its own row
    // places it, like any text, in whichever slot it has.
    profile.FixedFields = {
        {.Field = Remark,
         .Control = Edit + Remark,
         .Slot = 37,
         .TabOrder = 37,
         .Left = 63,
         .Top = 190,
         .FallbackCaption = QStringLiteral("备注"),
         .FallbackTabOrder = 37},
        {.Field = Term,
         .Control = Edit + Term,
         .Slot = 1,
         .Left = 63,
         .Top = 10,
         .FallbackCaption = QStringLiteral("学期"),
         .FallbackTabOrder = 1,
         .EmptyCatalogueOnly = true},
    };
    profile.NoteControl = Edit + Remark;
    profile.Placers = {dates, listTexts, texts, scores};

    using K = TSlotControlKind;
    profile.Controls = {{.Name = ComboEdit + Term, .Kind = K::List}, {.Name = Edit + Term}};
    // Enter picks a value in the third and fourth texts only; in the first two it moves on.
    for (int n = 1; n <= 4; ++n)
        profile.Controls.append(
            {.Name = ComboEdit + Text + QString::number(n), .Kind = K::List, .PicksOnEnter = n > 2});
    profile.Controls += NumberedSlotControls(Edit + Text, 4, K::Text);
    profile.Controls += NumberedSlotControls(ComboEdit + Date, 4, K::Date);
    profile.Controls += NumberedSlotControls(Edit + Score, 36, K::Number, 12);
    profile.Controls.append({.Name = Edit + Remark, .Width = 738});
    profile.FormParkTop = 406;
    return profile;
}

} // namespace

const TSlotProfile& ScoresEditorSlotProfile() {
    static const TSlotProfile profile = makeEditor();
    return profile;
}
