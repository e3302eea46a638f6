/*
 * Gives the attachment lists of students and classes their profiles, as data for shared list and
 * editor windows. Four function statics are built on their first call from the constants above
 * them and are handed out by reference afterwards. All four use the same guard, so one program's
 * rights decide who may open the lists and who may change them; the headings are shared per owner
 * kind and the layout tables per kind of content. A change to one of these constants therefore
 * reaches several windows.
 */
#include "students/profiles/StudentsAttachmentProfiles.h"

namespace {

// Each name serves two profiles, the students' and the classes', so documents share one layout
// table and pictures the other.
const QString StudentsFileLayout = QStringLiteral("SYS_SELECT_STUDENTS_FILE_TABLE");
const QString StudentsPictureLayout = QStringLiteral("SYS_SELECT_STUDENTS_PICTURE_TABLE");

// "一班  张三" and "一班".
const TOwnerHeading StudentHeading{
    .Parts = {{.Source = THeadingSource::Master, .Field = QStringLiteral("CLASS_NAME")},
              {.Source = THeadingSource::Master, .Field = QStringLiteral("STUDENTS_NAME")}}};
// A single part, because the owner here is a class: the heading reads the class name from the
// master row and asks for no student.
const TOwnerHeading ClassHeading{
    .Parts = {{.Source = THeadingSource::Master, .Field = QStringLiteral("CLASS_NAME")}}};

// The students' and the classes' documents and pictures are the students list's: shown and
// exported to a user of its " 浏览" and " 资料", added, replaced and deleted by one of its " 编辑"
// besides.
const TWindowGuard StudentsListGuard{.Group = QStringLiteral("学生资料管理"),
                                     .Program = QStringLiteral("学生资料录入编辑"),
                                     .Open = {rcBrowse, rcEdit},
                                     .Change = {rcAdd}};

} // namespace

const TAttachmentProfile& StudentsFileProfile() {
    // The constants above are read when this static is first built. A call made while another
    // source file's globals are being constructed could come before them, so the profile should
    // first be asked for once the program is running.
    static const TAttachmentProfile profile{.Table = QStringLiteral("QV_STUDENTS_MASTER_FILE_TABLE"),
                                            .OwnerKey = QStringLiteral("STUDENTS_RECORD_ID"),
                                            .Guard = StudentsListGuard,
                                            .Prefix = QStringLiteral("Y"),
                                            .Heading = StudentHeading,
                                            .ListName = QStringLiteral("SelectStudentsFileForm"),
                                            .EditorName = QStringLiteral("EditStudentsFileForm"),
                                            .ListCaption = QStringLiteral("学生电子文档保存浏览窗口"),
                                            .EditorCaption = QStringLiteral("学生电子文档保存窗口"),
                                            .EmptyMessage = QStringLiteral("没有学生电子文档资料"),
                                            .LayoutTable = StudentsFileLayout,
                                            .FormName = QStringLiteral("SelectStudentsFileForm")};
    return profile;
}

// Differs from the documents in the Pictures flag, which selects the PICTURE_ columns and the
// picture texts, and in the editor layout, which comes from PictureEditorLayout; the documents
// keep the default one. The owner key, guard and heading are the same for both.
const TAttachmentProfile& StudentsPictureProfile() {
    static const TAttachmentProfile profile{.Table = QStringLiteral("QV_STUDENTS_MASTER_PICTURE_TABLE"),
                                            .OwnerKey = QStringLiteral("STUDENTS_RECORD_ID"),
                                            .Guard = StudentsListGuard,
                                            .Prefix = QStringLiteral("X"),
                                            .Pictures = true,
                                            .Heading = StudentHeading,
                                            .ListName = QStringLiteral("SelectStudentsPictureForm"),
                                            .EditorName = QStringLiteral("EditStudentsPictureForm"),
                                            .ListCaption = QStringLiteral("学生图片保存浏览窗口"),
                                            .EditorCaption = QStringLiteral("学生图片保存窗口"),
                                            .EmptyMessage = QStringLiteral("没有学生图片资料"),
                                            .LayoutTable = StudentsPictureLayout,
                                            .FormName = QStringLiteral("SelectStudentsPictureForm"),
                                            .Editor = PictureEditorLayout()};
    return profile;
}

const TAttachmentProfile& ClassFileProfile() {
    // The record is owned through YEAR_CLASS_ID instead of a student's key. LayoutTable and
    // FormName repeat those of the students' documents, so both lists name the same grid layout;
    // changing them here would separate the two. HideButtonsWithoutAdd is off, so a user without
    // the add right still sees the editing buttons.
    static const TAttachmentProfile profile{.Table = QStringLiteral("QV_CLASS_MASTER_FILE_TABLE"),
                                            .OwnerKey = QStringLiteral("YEAR_CLASS_ID"),
                                            .Guard = StudentsListGuard,
                                            .Prefix = QStringLiteral("C"),
                                            .Heading = ClassHeading,
                                            .HideButtonsWithoutAdd = false,
                                            .ListName = QStringLiteral("SelectClassFileForm"),
                                            .EditorName = QStringLiteral("EditClassFileForm"),
                                            .ListCaption = QStringLiteral("班级电子文档保存浏览窗口"),
                                            .EditorCaption = QStringLiteral("斑级电子文档保存窗口"),
                                            .EmptyMessage = QStringLiteral("没有班级电子文档资料"),
                                            .LayoutTable = StudentsFileLayout,
                                            .FormName = QStringLiteral("SelectStudentsFileForm")};
    return profile;
}

const TAttachmentProfile& ClassPictureProfile() {
    // Combines the class owner, heading and visible buttons of the class documents with the
    // picture flag, layout table and editor of the students' pictures. Its prefix L differs from
    // Y, X and C of the other three, which keeps the ids of the four tables apart.
    static const TAttachmentProfile profile{.Table = QStringLiteral("QV_CLASS_MASTER_PICTURE_TABLE"),
                                            .OwnerKey = QStringLiteral("YEAR_CLASS_ID"),
                                            .Guard = StudentsListGuard,
                                            .Prefix = QStringLiteral("L"),
                                            .Pictures = true,
                                            .Heading = ClassHeading,
                                            .HideButtonsWithoutAdd = false,
                                            .ListName = QStringLiteral("SelectClassPictureForm"),
                                            .EditorName = QStringLiteral("EditClassPictureForm"),
                                            .ListCaption = QStringLiteral("班级图片保存浏览窗口"),
                                            .EditorCaption = QStringLiteral("班级图片保存窗口"),
                                            .EmptyMessage = QStringLiteral("没有班级图片资料"),
                                            .LayoutTable = StudentsPictureLayout,
                                            .FormName = QStringLiteral("SelectStudentsPictureForm"),
                                            .Editor = PictureEditorLayout()};
    return profile;
}
