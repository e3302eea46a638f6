/*
 * Builds the three constant profiles by which the kit lays out, opens and edits the score sheet.
 * Each is made once, on the first call of its accessor, and lives until the program ends, so
 * pointers to it stay good. The designer window's profile holds the addresses of the other two,
 * and making it therefore makes them as well. Control names are put together from a prefix and a
 * field name, in the placers as in the previews, and both must yield the same string.
 */
#include "scores/layout/profiles/ScoresLayoutProfiles.h"

#include "scores/ScoreTotals.h"

namespace {

// These strings are set up during this unit's static initialisation. An accessor first called from
// another unit's static initialiser could read them too early and keep a profile with wrong names
// for good.
const QString Edit = QStringLiteral("QVDBEdit_");
const QString ComboEdit = QStringLiteral("QVDBComboEdit_");
const QString Term = QStringLiteral("SUBJECT_YEAR_FIELD");
const QString Score = QStringLiteral("SUBJECT_NUMBER_FIELD");
const QString Text = QStringLiteral("SUBJECT_TEXT_FIELD");
const QString Date = QStringLiteral("SUBJECT_DATE_FIELD");
const QString Note = QStringLiteral("SUBJECT_TEXT_NOTE");

TSlotProfile makeDesignerLayout() {
    // No placer takes the term or the note: the form keeps their previews where it put them.
    const TSlotPlacer dates{.FindTypes = {QStringLiteral("D")},
                            .Fields = NumberedSlotFields(Date, 4, ComboEdit, {}, 1, 36, false)};
    const TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")},
                                .Fields = NumberedSlotFields(Text, 4, ComboEdit, Edit, 1, 36, false)};
    // Texts and scores share the find type T, and the field name decides between them:
    // SUBJECT_NUMBER_FIELD5 is no field of this placer but is one of the next. Control and twin
    // are swapped against the list placer above, as each text has a combo form and a plain form.
    const TSlotPlacer texts{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")},
                            .Fields = NumberedSlotFields(Text, 4, Edit, ComboEdit, 1, 36, false)};
    const TSlotPlacer scores{.FindTypes = {QStringLiteral("T")},
                             .Fields = NumberedSlotFields(Score, 36, Edit, {}, 1, 36, false)};

    TSlotProfile profile;
    profile.StartingCaptions = {{1, QStringLiteral("学期")}};
    // The columns start 201 or 202 pixels apart; with a placed width of 135 the first ends at 198,
    // clear of the second at 264.
    profile.ControlLefts = {63, 264, 466, 668};
    profile.FixedFields = {
        {.Field = Note, .Control = Edit + Note, .Slot = 37, .FallbackCaption = QStringLiteral("备注")}};
    profile.Placers = {dates, listTexts, texts, scores};
    profile.PlacedWidth = 135;
    profile.RaisesPlaced = true;
    profile.ArrangesFreeSlots = false;
    return profile;
}

TSlotDialogProfile makeDialog() {
    const QString string = QStringLiteral("String");
    const QString typed = QStringLiteral("T");
    TSlotDialogProfile profile;
    profile.FormName = QStringLiteral("SelectStudentsSubjectFieldForm");
    profile.Table = QStringLiteral("SYS_STUDENTS_SUBJECT_FIELD_TABLE");
    profile.YearColumn = QStringLiteral("YEAR_CLASS_ID");
    // The list comes to 46 kinds: the term, 36 scores, four texts, four dates and the note. The
    // first number of a kind is a length that only the strings carry; scores and dates leave it 0.
    profile.Kinds.append({QStringLiteral("学期字段"), Term, string, 20, 20, typed, true});
    for (int n = 1; n <= 36; ++n)
        profile.Kinds.append({QStringLiteral("%1数据字段").arg(n), Score + QString::number(n),
                              QStringLiteral("Float"), 0, 10, typed});
    // The third and fourth texts hold 160 bytes in the score table, yet their rows keep 50.
    for (int n = 1; n <= 4; ++n)
        profile.Kinds.append(
            {QStringLiteral("%1字符字段").arg(n), Text + QString::number(n), string, 50, 20, typed});
    for (int n = 1; n <= 4; ++n)
        profile.Kinds.append({QStringLiteral("%1日期字段").arg(n), Date + QString::number(n),
                              QStringLiteral("Date"), 0, 10, QStringLiteral("D")});
    profile.Kinds.append({QStringLiteral("备注字段"), Note, string, 160, 80, typed, true});

    using M = TSlotInputMode;
    // A stored score or term opens with its mode box free; only a date and the note lock it.
    for (int n = 1; n <= 4; ++n)
        profile.ShowRules.append({.Field = Date + QString::number(n), .ModeEnabled = false});
    profile.ShowRules.append({.Field = Note, .KindEnabled = false, .Mode = M::Direct, .ModeEnabled = false});
    // A numbered kind is named by the part after its number, as 日期字段 in 3日期字段; the term and the
    // note have a single kind each, whose caption is given whole. No rule here names 字符字段, the
    // text kinds.
    profile.ChangeRules = {
        {QStringLiteral("日期字段"), false, M::Choose},
        {QStringLiteral("数据字段"), false, M::Direct},
        {QStringLiteral("学期字段"), true, M::Direct},
        {QStringLiteral("备注字段"), true, M::Direct},
    };
    profile.Pinned = {
        {QStringLiteral("备注字段"), QStringLiteral("37"), QStringLiteral("最后一个字段才能是\"备注字段\"")}};
    profile.Records = {.Table = QStringLiteral("QV_STUDENTS_SUBJECT_TABLE"),
                       .YearScope = ScoreRecordsOfYear(),
                       .Rederive = &RecountScoreTotals};
    // The score printouts that ship (学生考试成绩, 学生考试成绩统计, 学生考试成绩通知单) print the
    // scores of the default sheet of the school's kind beside the total.
    const auto scores = [](int count) {
        QStringList fields;
        for (int n = 1; n <= count; ++n)
            fields << Score + QString::number(n);
        return fields;
    };
    // The helper's scores(9) lists SUBJECT_NUMBER_FIELD1 to SUBJECT_NUMBER_FIELD9. All 36 scores
    // count towards the total, so a tenth score in a primary school is totalled but not printed,
    // which is what the notice tells the user: %1 is the score left out, %2 and %3 are the ends of
    // the printed range.
    profile.Printouts = {
        .Totalled = scores(36),
        .SchoolOption = QStringLiteral("小学"),
        .PrintedWhenOn = scores(9),
        .PrintedWhenOff = scores(13),
        .Notice = QStringLiteral("随程序提供的成绩报表只打印“%2”至“%3”：“%1”计入总分和平均分，"
                                 "报表上却没有它。要打印它，请在打印报表选择窗口用“修改报表”为它加一列")};
    return profile;
}

// Below the slot area's visible 260 pixels, until a placer moves the preview in.
const QRect Parked(0, 539, 135, 20);

TSlotDesignerProfile makeDesigner() {
    TSlotDesignerProfile profile;
    profile.FormName = QStringLiteral("SetStudentsSubjectFieldForm");
    profile.Caption = QStringLiteral("学生成绩字段");
    profile.Hint =
        QStringLiteral("备注字段、字符字段3、字符字段4可以输入160英文字符,其他字符字段可以输入50个英文字符");
    profile.HintGeometry = QRect(153, 223, 600, 16);
    // Red stands in the lowest byte here, so this value is red and not the blue it would be in an
    // RGB literal.
    profile.HintColor = 0x0000FF;
    profile.NoteButton = QRect(0, 190, 65, 20);
    // The type, find type, length and width repeat those of the dialog's note kind, here as text;
    // change both together.
    profile.Fixed = {{37, Note, QStringLiteral("备注"), QStringLiteral("String"), QStringLiteral("T"),
                      QStringLiteral("160"), QStringLiteral("80")}};
    profile.DisabledSlots = {1};

    using K = TSlotControlKind;
    // The note's preview ends at 63 + 740 = 803, in line with the fourth column's right edge at
    // 668 + 135.
    profile.Previews = {
        {.Name = ComboEdit + Term, .Kind = K::List, .Geometry = QRect(64, 10, 135, 20)},
        {.Name = Edit + Note, .Geometry = QRect(63, 190, 740, 20)},
    };
    profile.Previews += NumberedSlotPreviews(ComboEdit + Date, 4, K::Date, Parked);
    // Each text gets two previews, a list and a plain one, because the find type of its row
    // settles only later which of them a placer takes.
    profile.Previews += NumberedSlotPreviews(ComboEdit + Text, 4, K::List, Parked);
    profile.Previews += NumberedSlotPreviews(Edit + Text, 4, K::Text, Parked);
    profile.Previews += NumberedSlotPreviews(Edit + Score, 36, K::Number, Parked);
    profile.Layout = &ScoresDesignerSlotProfile();
    profile.Dialog = &ScoresSlotDialogProfile();
    return profile;
}

} // namespace

const TSlotProfile& ScoresDesignerSlotProfile() {
    static const TSlotProfile profile = makeDesignerLayout();
    return profile;
}

const TSlotDialogProfile& ScoresSlotDialogProfile() {
    static const TSlotDialogProfile profile = makeDialog();
    return profile;
}

const TSlotDesignerProfile& ScoresSlotDesignerProfile() {
    static const TSlotDesignerProfile profile = makeDesigner();
    return profile;
}
