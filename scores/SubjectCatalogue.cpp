#include "scores/SubjectCatalogue.h"

#include "framework/QVAuditColumns.h"
#include "framework/QVTypes.h"
#include "scores/StudentsSubjectSumQueries.h"

QList<TCatalogueRow> DefaultSubjectCatalogue(bool primarySchool, TSubjectCatalogueUser user) {
    static const QStringList primarySubjects{
        QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"),
        QStringLiteral("思品"), QStringLiteral("科学"), QStringLiteral("音乐"),
        QStringLiteral("体育"), QStringLiteral("美术"), QStringLiteral("微机")};
    static const QStringList otherSubjects{
        QStringLiteral("语文"), QStringLiteral("数学"), QStringLiteral("英语"), QStringLiteral("物理"),
        QStringLiteral("化学"), QStringLiteral("政治"), QStringLiteral("地理"), QStringLiteral("历史"),
        QStringLiteral("生物"), QStringLiteral("音乐"), QStringLiteral("体育"), QStringLiteral("美术"),
        QStringLiteral("微机")};
    // The sort flags of the term and the remark, by the seeding window and the school kind.
    struct Flags {
        TSubjectCatalogueUser user;
        bool primarySchool;
        QString term;
        QString remark;
    };
    using U = TSubjectCatalogueUser;
    static const Flags flags[] = {{U::ScoreRecords, true, YesText, YesText},
                                  {U::ScoreRecords, false, {}, {}},
                                  {U::ScoreStatistics, true, YesText, {}},
                                  {U::ScoreStatistics, false, YesText, YesText}};
    QString termOrder;
    QString remarkOrder;
    for (const Flags& variant : flags) {
        if (variant.user == user && variant.primarySchool == primarySchool) {
            termOrder = variant.term;
            remarkOrder = variant.remark;
        }
    }

    QList<TCatalogueRow> rows{{1, QStringLiteral("SUBJECT_YEAR_FIELD"), QStringLiteral("学期"),
                               QStringLiteral("String"), QStringLiteral("DT"), 20, 20, termOrder}};
    const QStringList& subjects = primarySchool ? primarySubjects : otherSubjects;
    for (int n = 1; n <= subjects.size(); ++n)
        rows.append({n + 1, QStringLiteral("SUBJECT_NUMBER_FIELD") + QString::number(n), subjects.at(n - 1),
                     QStringLiteral("Float"), QStringLiteral("T"), 0, 10, YesText});
    rows.append({37, QStringLiteral("SUBJECT_TEXT_NOTE"), QStringLiteral("备注"), QStringLiteral("String"),
                 QStringLiteral("T"), 255, 120, remarkOrder});
    return rows;
}

const TCatalogueProfile& SubjectCatalogueProfile() {
    static const TCatalogueProfile profile = [] {
        TCatalogueProfile sheet;
        sheet.Table = QStringLiteral("SYS_STUDENTS_SUBJECT_FIELD_TABLE");
        sheet.YearColumn = QStringLiteral("YEAR_CLASS_ID");
        // The score list seeds the sheet a year lacks, with its own sort flags.
        sheet.Defaults = DefaultSubjectCatalogue(false, TSubjectCatalogueUser::ScoreRecords);
        sheet.PrimarySchoolDefaults = DefaultSubjectCatalogue(true, TSubjectCatalogueUser::ScoreRecords);
        // The scores are shown as they are, without a sum of the terms under them.
        for (int n = 1; n <= 36; ++n)
            sheet.FieldFooters.insert(QStringLiteral("SUBJECT_NUMBER_FIELD%1").arg(n), QString());
        // The record's key and its student's lead the list's fields; the average and the total
        // stand before the remark, or after the sixth field of a sheet without one.
        sheet.LeadingFields = {QStringLiteral("SUBJECT_RECORD_ID"), QStringLiteral("STUDENTS_RECORD_ID")};
        sheet.InsertedFields = {QStringLiteral("SUBJECT_NUMBER_AVG_FIELD"),
                                QStringLiteral("SUBJECT_NUMBER_SUM_FIELD")};
        sheet.InsertedBefore = QStringLiteral("SUBJECT_TEXT_NOTE");
        sheet.InsertedAfter = 6;
        // After the sheet: the average and the total, the audit columns, the hidden keys.
        auto column = [](const char* field, const QString& caption, const char* kind, const QString& findType,
                         bool visible) {
            return TCatalogueFixedColumn{.Column = TFieldsData{.FieldName = QLatin1String(field),
                                                               .Caption = caption,
                                                               .Kind = QLatin1String(kind),
                                                               .FindType = findType,
                                                               .Visible = visible}};
        };
        const QString typed = QStringLiteral("T");
        sheet.TrailingColumns = {
            column("SUBJECT_NUMBER_AVG_FIELD", QStringLiteral("平均分"), "Float", typed, true),
            column("SUBJECT_NUMBER_SUM_FIELD", QStringLiteral("总分"), "Float", typed, true),
        };
        for (const TFieldsData& audit : AuditColumns(true))
            sheet.TrailingColumns.append({.Column = audit});
        sheet.TrailingColumns << column("STUDENTS_RECORD_ID", QStringLiteral("STUDENTS_RECORD_ID"), "C", {},
                                        false)
                              << column("SUBJECT_RECORD_ID", QStringLiteral("SUBJECT_RECORD_ID"), "C", {},
                                        false);
        // The users' columns of the score list are kept per school year, as its columns are the
        // year's sheet: a year's stored columns never hide the fields of another year's sheet.
        sheet.LayoutTable = QStringLiteral("SYS_SELECT_STUDENTS_SUBJECT_TABLE");
        sheet.LayoutPrefix = QStringLiteral("SelectStudentsSubjectForm");
        // The statistics lay both their grids out from the same sheet.
        sheet.OtherLayouts = {SubjectSumLayout(TSubjectSumMode::Averages),
                              SubjectSumLayout(TSubjectSumMode::Detail)};
        return sheet;
    }();
    return profile;
}

const TCatalogueProfile& StatisticsSubjectCatalogueProfile() {
    static const TCatalogueProfile profile = [] {
        TCatalogueProfile sheet = SubjectCatalogueProfile();
        sheet.Defaults = DefaultSubjectCatalogue(false, TSubjectCatalogueUser::ScoreStatistics);
        sheet.PrimarySchoolDefaults = DefaultSubjectCatalogue(true, TSubjectCatalogueUser::ScoreStatistics);
        return sheet;
    }();
    return profile;
}
