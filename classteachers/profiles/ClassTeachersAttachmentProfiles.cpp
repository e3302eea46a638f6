/*
 * Describes the two attachment windows of a class-teacher record, documents and pictures, through
 * one builder whose flag chooses between them. The flag selects the tables, window names,
 * captions, prefix and editor measurements, while the owner key, the rights and the behaviour
 * switches are shared, so an edit to those changes both windows. Each public function builds its
 * profile on the first call and returns that same object afterwards.
 */
#include "classteachers/profiles/ClassTeachersAttachmentProfiles.h"

namespace {

// The editor's field panel under its 32-pixel title band: the file name, the note and the order
// number one under the other, each caption at the left of its box.
TAttachmentEditorLayout editorLayout(bool pictures) {
    // The boxes are 20 pixels high and stack without a gap at 40, 60 and 80: name, note, then
    // order number, although the order number is listed before the note here. Captions end at x =
    // 57 (9 + 48 or 33 + 24), two pixels before the boxes at 59, and the wide boxes end at 799
    // like the title (59 + 740 = 6 + 793).
    return TAttachmentEditorLayout{.Title = QRect(6, 6, 793, 24),
                                   .NameCaption = QRect(9, 44, 48, 14),
                                   .NameBox = QRect(59, 40, 740, 20),
                                   .OrderCaption = QRect(33, pictures ? 84 : 83, 24, 14),
                                   .OrderBox = QRect(59, 80, pictures ? 102 : 158, 20),
                                   .NoteCaption = QRect(33, 63, 24, 14),
                                   .NoteBox = QRect(59, 60, 740, 20),
                                   .Height = pictures ? 185 : 177,
                                   .OrderLength = pictures ? 4 : 5};
}

TAttachmentProfile makeAttachments(bool pictures) {
    // Designated initializers must keep the order in which the struct declares its members, so a
    // new entry cannot go just anywhere. FormName is separate from ListName: for pictures they are
    // SelectEmployeePictureForm and SelectStudentsEmployeePictureForm, and renaming one leaves the
    // other as it was.
    TAttachmentProfile profile{.Table = pictures ? QStringLiteral("QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE")
                                                 : QStringLiteral("QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"),
                               .OwnerKey = QStringLiteral("STUDENTS_EMPLOYEE_ID"),
                               // The class teachers take the students list's rights, and their
                               // documents and pictures open to every user of the list: its
                               // " 编辑" adds, replaces and deletes them.
                               .Guard = {.Group = QStringLiteral("学生资料管理"),
                                         .Program = QStringLiteral("学生资料录入编辑"),
                                         .Open = {rcBrowse},
                                         .Change = {rcAdd}},
                               .Prefix = pictures ? QStringLiteral("G") : QStringLiteral("C"),
                               .Pictures = pictures,
                               .KeyIncludesOwner = false,
                               .HideButtonsWithoutAdd = false,
                               .MasterNavigation = false,
                               .GridDoubleClick = false,
                               .IdCaption = QStringLiteral("纪录编号重复"),
                               .ListName = pictures ? QStringLiteral("SelectStudentsEmployeePictureForm")
                                                    : QStringLiteral("SelectStudentsEmployeeFileForm"),
                               .EditorName = pictures ? QStringLiteral("EditStudentsEmployeePictureForm")
                                                      : QStringLiteral("EditStudentsEmployeeFileForm"),
                               .ListCaption = pictures ? QStringLiteral("授课教师图片资料保存浏览窗口")
                                                       : QStringLiteral("电子文档保存浏览窗口"),
                               .EditorCaption = pictures ? QStringLiteral("授课教师图片保存窗口")
                                                         : QStringLiteral("授课教师电子文档保存窗口"),
                               .EmptyMessage = pictures ? QStringLiteral("没有员工图片资料")
                                                        : QStringLiteral("没有授课教师电子文档资料"),
                               .LayoutTable = pictures
                                                  ? QStringLiteral("SYS_SELECT_EMPLOYEE_PICTURE_TABLE")
                                                  : QStringLiteral("SYS_SELECT_EMPLOYEE_REWARDS_FILE_TABLE"),
                               .FormName = pictures ? QStringLiteral("SelectEmployeePictureForm")
                                                    : QStringLiteral("SelectClientFileForm"),
                               .TitleWidth = 769,
                               .Editor = editorLayout(pictures)};
    // Asked of the profile itself, so it comes after the initializer has filled in the other
    // members.
    profile.ColumnOrder = profile.TableColumnOrder();
    return profile;
}

} // namespace

const TAttachmentProfile& ClassTeachersFileProfile() {
    // The class teachers window's button handlers keep this object's address and use it at each
    // click, so it has to outlive the call.
    static const TAttachmentProfile profile = makeAttachments(false);
    return profile;
}

const TAttachmentProfile& ClassTeachersPictureProfile() {
    static const TAttachmentProfile profile = makeAttachments(true);
    return profile;
}
