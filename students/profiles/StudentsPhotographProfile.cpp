/*
 * Says where a student's photograph is found and which texts stand in when it cannot be shown.
 */
#include "students/profiles/StudentsPhotographProfile.h"

const TPhotographProfile& StudentsPhotographProfile() {
    // Two cases have separate texts: NoPhotograph for a student without a photograph, MissingText
    // for one whose file does not exist.
    static const TPhotographProfile profile{.Folder = TPhotographFolder::Attachments,
                                            .Table = QStringLiteral("QV_STUDENTS_TABLE"),
                                            .KeyColumn = QStringLiteral("STUDENTS_RECORD_ID"),
                                            .KindColumn = QStringLiteral("STUDENTS_PICTURE"),
                                            .NameColumn = QStringLiteral("STUDENTS_NAME"),
                                            .NoPhotograph = QStringLiteral("没有该学员的照片资料"),
                                            .MissingLabel = QStringLiteral("学生名称:"),
                                            .MissingText = QStringLiteral("该学生的照片文件不存在")};
    return profile;
}
