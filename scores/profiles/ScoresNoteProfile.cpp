/*
 * Describes the comment window of a score record: one note column in a table keyed by the record's
 * own key, under the heading shared with the attachment windows, made once on first use.
 */
#include "scores/profiles/ScoresNoteProfile.h"

#include "scores/profiles/ScoresAttachmentProfiles.h"

const TNoteProfile& ScoresNoteProfile() {
    static const TNoteProfile profile{.Table = QStringLiteral("QV_STUDENTS_SUBJECT_NOTE_TABLE"),
                                      .KeyColumn = QStringLiteral("SUBJECT_RECORD_ID"),
                                      .NoteColumn = QStringLiteral("SUBJECT_NOTE"),
                                      .WindowName = QStringLiteral("SetStudentsSubjectNoteForm"),
                                      .Caption = QStringLiteral("学生考试评语录入编辑窗口"),
                                      .Heading = ScoreRecordHeading(),
                                      .MasterNavigation = true,
                                      .HiddenKeysAct = true};
    return profile;
}
