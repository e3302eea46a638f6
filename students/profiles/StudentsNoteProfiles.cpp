/*
 * Describes two note windows, each resting on a table with one key column and one note column,
 * under a heading read from the master record. The student's window can move along the master
 * list, while the class's offers buttons to two attachment lists.
 */
#include "students/profiles/StudentsNoteProfiles.h"

#include "students/profiles/StudentsAttachmentProfiles.h"

const TNoteProfile& StudentsNoteProfile() {
    // The heading's parts stand in order, class and then student, so the master row has to supply
    // both CLASS_NAME and STUDENTS_NAME.
    static const TNoteProfile profile{
        .Table = QStringLiteral("QV_STUDENTS_NOTE_TABLE"),
        .KeyColumn = QStringLiteral("STUDENTS_RECORD_ID"),
        .NoteColumn = QStringLiteral("STUDENTS_NOTE"),
        .WindowName = QStringLiteral("SetStudentsNoteForm"),
        .Caption = QStringLiteral("学生附注录入编辑窗口"),
        .Heading = {.Parts = {{.Source = THeadingSource::Master, .Field = QStringLiteral("CLASS_NAME")},
                              {.Source = THeadingSource::Master, .Field = QStringLiteral("STUDENTS_NAME")}}},
        .MasterNavigation = true,
        .HideButtonsWithoutAdd = true};
    return profile;
}

const TNoteProfile& ClassNoteProfile() {
    // The links keep pointers, so the attachment profiles must live as long as this static. Each
    // link has its own prompt for the case that there is no class record.
    static const TNoteProfile profile{
        .Table = QStringLiteral("QV_CLASS_NOTE_TABLE"),
        .KeyColumn = QStringLiteral("YEAR_CLASS_ID"),
        .NoteColumn = QStringLiteral("CLASS_NOTE"),
        .WindowName = QStringLiteral("ClassNoteForm"),
        .Caption = QStringLiteral("班级资料录入编辑窗口"),
        .Heading = {.Parts = {{.Source = THeadingSource::Master, .Field = QStringLiteral("CLASS_NAME")}}},
        .AttachmentLinks = {{.ButtonName = QStringLiteral("SpeedButton5"),
                             .Caption = QStringLiteral("班级图片资料"),
                             .Profile = &ClassPictureProfile(),
                             .NoOwnerPrompt = QStringLiteral("没有班级记录,不能有班级图片资料")},
                            {.ButtonName = QStringLiteral("SpeedButton6"),
                             .Caption = QStringLiteral("班级电子文档"),
                             .Profile = &ClassFileProfile(),
                             .NoOwnerPrompt = QStringLiteral("没有班级记录,不能有班级电子文档")}}};
    return profile;
}
