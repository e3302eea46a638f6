#include "students/slots/SlotDefinition.h"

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

const TSlotKind* TSlotDefinitionRules::FieldDefaults(const QString& field) const {
    for (const TSlotKind& kind : m_profile.Kinds) {
        if (kind.Field == field)
            return &kind;
    }
    return nullptr;
}

TSlotInputState TSlotDefinitionRules::ShowState(const QString& field, const QString& findType) const {
    TSlotInputState state;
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

QString TSlotDefinitionRules::WrittenFindType(const TSlotKind& kind, const QString& mode) {
    if (mode == ChooseInputText() && kind.FieldType == QLatin1String("String"))
        return QStringLiteral("DT");
    return kind.FindType;
}

namespace {

TSlotDialogProfile makeStudentsProfile() {
    TSlotDialogProfile profile;
    profile.FormName = QStringLiteral("SelectStudentsFieldForm");
    profile.Table = QStringLiteral("SYS_STUDENTS_FIELD_TABLE");
    profile.YearColumn = QStringLiteral("YEAR_CLASS_ID");
    const QString string = QStringLiteral("String");
    const QString date = QStringLiteral("Date");
    for (int n = 1; n <= 16; ++n) {
        const bool wide = n >= 15;
        profile.Kinds.append({QStringLiteral("%1字符字段").arg(n),
                              QStringLiteral("STUDENTS_TEXT_FIELD%1").arg(n), string, wide ? 160 : 50,
                              wide ? 80 : 20, QStringLiteral("T")});
    }
    for (int n = 1; n <= 5; ++n)
        profile.Kinds.append({QStringLiteral("%1日期字段").arg(n),
                              QStringLiteral("STUDENTS_DATE_FIELD%1").arg(n), date, 0, 10,
                              QStringLiteral("D")});
    for (int n = 1; n <= 16; ++n)
        profile.Kinds.append({QStringLiteral("%1数据字段").arg(n),
                              QStringLiteral("STUDENTS_NUMBER_FIELD%1").arg(n), QStringLiteral("Float"), 0,
                              10, QStringLiteral("T")});
    profile.Kinds += QList<TSlotKind>{
        {QStringLiteral("编号字段"), QStringLiteral("STUDENTS_ID"), string, 20, 13, QStringLiteral("T")},
        {QStringLiteral("名称字段"), QStringLiteral("STUDENTS_NAME"), string, 20, 20, QStringLiteral("T")},
        {QStringLiteral("性别字段"), QStringLiteral("STUDENTS_SEX"), string, 4, 2, QStringLiteral("B")},
        {QStringLiteral("生日字段"), QStringLiteral("STUDENTS_BIRTHDAY"), date, 0, 10, QStringLiteral("D")},
        {QStringLiteral("身份证字段"), QStringLiteral("STUDENTS_CARD_ID"), string, 20, 18,
         QStringLiteral("T")},
        {QStringLiteral("备注字段"), QStringLiteral("STUDENTS_TEXT_NOTE"), string, 160, 80,
         QStringLiteral("T")},
    };

    using M = TSlotInputMode;
    for (int n = 1; n <= 5; ++n)
        profile.ShowRules.append(
            {.Field = QStringLiteral("STUDENTS_DATE_FIELD%1").arg(n), .ModeEnabled = false});
    profile.ShowRules += QList<TSlotShowRule>{
        {.Field = QStringLiteral("STUDENTS_ID"),
         .KindEnabled = false,
         .Mode = M::Direct,
         .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_NAME"),
         .KindEnabled = false,
         .Mode = M::Direct,
         .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_SEX"), .Mode = M::Choose, .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_BIRTHDAY"), .Mode = M::Choose, .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_CARD_ID"), .Mode = M::Direct, .ModeEnabled = false},
        {.Field = QStringLiteral("STUDENTS_TEXT_NOTE"),
         .KindEnabled = false,
         .Mode = M::Direct,
         .ModeEnabled = false},
    };
    profile.ChangeRules = {
        {QStringLiteral("日期字段"), false, M::Choose}, {QStringLiteral("数据字段"), false, M::Direct},
        {QStringLiteral("编号字段"), true, M::Direct},  {QStringLiteral("名称字段"), true, M::Direct},
        {QStringLiteral("生日字段"), false, M::Direct}, {QStringLiteral("身份证字段"), false, M::Direct},
        {QStringLiteral("备注字段"), true, M::Direct},
    };
    profile.Pinned = {
        {QStringLiteral("编号字段"), QStringLiteral("1"), QStringLiteral("第一个字段才能是\"编号字段\"")},
        {QStringLiteral("名称字段"), QStringLiteral("2"), QStringLiteral("第二个字段才能是\"名称字段\"")},
        {QStringLiteral("备注字段"), QStringLiteral("37"), QStringLiteral("最后一个字段才能是\"备注字段\"")},
    };
    return profile;
}

} // namespace

const TSlotDialogProfile& StudentsSlotDialogProfile() {
    static const TSlotDialogProfile profile = makeStudentsProfile();
    return profile;
}
