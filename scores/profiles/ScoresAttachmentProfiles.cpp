/*
 * Describes how a score record's documents and pictures are stored, headed, guarded and shown, as
 * two constant profiles for the kit's attachment windows. Both hang on the record through
 * SUBJECT_RECORD_ID, use one guard and take their heading from the same function, which the
 * comment window's profile uses too. Each object is made on the first call and shared from then
 * on.
 */
#include "scores/profiles/ScoresAttachmentProfiles.h"

// As a local static, the heading is complete for a caller in any unit, whatever the order in which
// the units are initialised. The parts stand in the order in which they are shown.
const TOwnerHeading& ScoreRecordHeading() {
    static const TOwnerHeading heading{
        .Parts = {{.Source = THeadingSource::Master, .Field = QStringLiteral("CLASS_NAME")},
                  {.Source = THeadingSource::Master, .Field = QStringLiteral("STUDENTS_NAME")},
                  {.Source = THeadingSource::Owner, .Field = QStringLiteral("SUBJECT_YEAR_FIELD")}}};
    return heading;
}

namespace {

// A score record's documents and pictures are the score records window's: shown and exported to a
// user of its " 浏览" and " 资料", added, replaced and deleted by one of its " 编辑" besides. The
// score statistics, which show every score record, open them to browse by their own boxes.
const TWindowGuard ScoreRecordsGuard{.Group = QStringLiteral("学生资料管理"),
                                     .Program = QStringLiteral("学生成绩录入编辑"),
                                     .Open = {rcBrowse, rcEdit},
                                     .Change = {rcAdd}};

} // namespace

// The table, key and window names are the score record's own, while LayoutTable and FormName are
// those of the students' document list; changing either of these two would part this list from the
// columns users have stored there. The guard is a constant of this unit, so the first call has to
// come after static initialisation.
const TAttachmentProfile& ScoresFileProfile() {
    static const TAttachmentProfile profile{.Table = QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE"),
                                            .OwnerKey = QStringLiteral("SUBJECT_RECORD_ID"),
                                            .Guard = ScoreRecordsGuard,
                                            .Prefix = QStringLiteral("SA"),
                                            .KeyIncludesOwner = false,
                                            .Heading = ScoreRecordHeading(),
                                            .OkKeyWhileHidden = true,
                                            .ListName = QStringLiteral("SelectStudentsSubjectFileForm"),
                                            .EditorName = QStringLiteral("EditStudentsSubjectFileForm"),
                                            .ListCaption = QStringLiteral("学生成绩电子文档保存浏览窗口"),
                                            .EditorCaption = QStringLiteral("学生成绩电子文档保存窗口"),
                                            .EmptyMessage = QStringLiteral("没有学生电子文档资料"),
                                            .LayoutTable = QStringLiteral("SYS_SELECT_STUDENTS_FILE_TABLE"),
                                            .FormName = QStringLiteral("SelectStudentsFileForm"),
                                            .ListSize = QSize(790, 460)};
    return profile;
}

// Differs from the documents in its table, its prefix SX against SA, the pictures flag, the editor
// layout and the grid's double click, which is switched off. Its columns are shared with the
// students' picture list in the same way.
const TAttachmentProfile& ScoresPictureProfile() {
    static const TAttachmentProfile profile{
        .Table = QStringLiteral("QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE"),
        .OwnerKey = QStringLiteral("SUBJECT_RECORD_ID"),
        .Guard = ScoreRecordsGuard,
        .Prefix = QStringLiteral("SX"),
        .Pictures = true,
        .KeyIncludesOwner = false,
        .Heading = ScoreRecordHeading(),
        .GridDoubleClick = false,
        .OkKeyWhileHidden = true,
        .ListName = QStringLiteral("SelectStudentsSubjectPictureForm"),
        .EditorName = QStringLiteral("EditStudentsSubjectPictureForm"),
        .ListCaption = QStringLiteral("学生成绩图片保存浏览窗口"),
        .EditorCaption = QStringLiteral("学生成绩图片保存窗口"),
        .EmptyMessage = QStringLiteral("没有学生图片资料"),
        .LayoutTable = QStringLiteral("SYS_SELECT_STUDENTS_PICTURE_TABLE"),
        .FormName = QStringLiteral("SelectStudentsPictureForm"),
        .ListSize = QSize(790, 460),
        .Editor = PictureEditorLayout()};
    return profile;
}
