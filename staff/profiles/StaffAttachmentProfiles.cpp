#include "staff/profiles/StaffAttachmentProfiles.h"

namespace {

// The editors put the name, the note and the order number one under the other, at one Left.
TAttachmentEditorLayout staffEditorLayout(int height) {
    return TAttachmentEditorLayout{.Title = QRect(6, 6, 793, 24),
                                   .NameCaption = QRect(3, 42, 52, 21),
                                   .NameBox = QRect(59, 42, 740, 21),
                                   .OrderCaption = QRect(3, 98, 52, 21),
                                   .OrderBox = QRect(59, 98, 102, 21),
                                   .NoteCaption = QRect(3, 70, 52, 21),
                                   .NoteBox = QRect(59, 70, 740, 21),
                                   .Height = height,
                                   .OrderLength = 4};
}

TAttachmentProfile staffProfile(bool pictures) {
    TAttachmentProfile profile{.Table = pictures ? QStringLiteral("QV_EMPLOYEE_MASTER_PICTURE_TABLE")
                                                 : QStringLiteral("QV_EMPLOYEE_MASTER_FILE_TABLE"),
                               .OwnerKey = QStringLiteral("EMPLOYEE_RECORD_ID"),
                               // A member's documents and pictures are the staff register's: shown
                               // and exported to a user of its " 浏览" and " 资料", added, replaced
                               // and deleted by one of its " 编辑" besides.
                               .Guard = {.Group = QStringLiteral("基本资料录入编辑"),
                                         .Program = QStringLiteral("教师资料录入编辑"),
                                         .Open = {rcBrowse, rcEdit},
                                         .Change = {rcAdd}},
                               .Prefix = pictures ? QStringLiteral("G") : QStringLiteral("F"),
                               .Pictures = pictures,
                               .HideButtonsWithoutAdd = false,
                               .MasterNavigation = false,
                               .GridDoubleClick = false,
                               .OkKeyWhileHidden = true,
                               // The documents keep their order numbers without showing them.
                               .OrderColumnShown = pictures,
                               .IdCaption = QStringLiteral("纪录编号重复"),
                               .TitleWidth = 769,
                               .Editor = staffEditorLayout(pictures ? 185 : 177)};
    // The columns in the table's order until a user's stored layout reorders them: the editors
    // before the creators.
    profile.ColumnOrder = profile.TableColumnOrder();
    return profile;
}

TAttachmentProfile makeFileProfile() {
    TAttachmentProfile profile = staffProfile(false);
    profile.ListName = QStringLiteral("SelectEmployeeFileForm");
    profile.EditorName = QStringLiteral("EditEmployeeFileForm");
    profile.ListCaption = QStringLiteral("员工电子文档保存浏览窗口");
    profile.EditorCaption = QStringLiteral("员工电子文档保存窗口");
    profile.EmptyMessage = QStringLiteral("没有员工电子文档资料");
    profile.LayoutTable = QStringLiteral("SYS_SELECT_EMPLOYEE_FILE_TABLE");
    profile.FormName = QStringLiteral("SelectClientFileForm");
    return profile;
}

TAttachmentProfile makePictureProfile() {
    TAttachmentProfile profile = staffProfile(true);
    profile.ListName = QStringLiteral("SelectEmployeePictureForm");
    profile.EditorName = QStringLiteral("EditEmployeePictureForm");
    profile.ListCaption = QStringLiteral("员工图片资料保存浏览窗口");
    profile.EditorCaption = QStringLiteral("员工图片保存窗口");
    profile.EmptyMessage = QStringLiteral("没有员工图片资料");
    profile.LayoutTable = QStringLiteral("SYS_SELECT_EMPLOYEE_PICTURE_TABLE");
    profile.FormName = QStringLiteral("SelectEmployeePictureForm");
    return profile;
}

} // namespace

const TAttachmentProfile& StaffFileProfile() {
    static const TAttachmentProfile profile = makeFileProfile();
    return profile;
}

const TAttachmentProfile& StaffPictureProfile() {
    static const TAttachmentProfile profile = makePictureProfile();
    return profile;
}
