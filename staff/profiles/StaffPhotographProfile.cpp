#include "staff/profiles/StaffPhotographProfile.h"

const TPhotographProfile& StaffPhotographProfile() {
    static const TPhotographProfile profile{.Folder = TPhotographFolder::Database,
                                            .Table = QStringLiteral("QV_EMPLOYEE_TABLE"),
                                            .KeyColumn = QStringLiteral("EMPLOYEE_RECORD_ID"),
                                            .KindColumn = QStringLiteral("EMPLOYEE_PICTURE"),
                                            .NameColumn = QStringLiteral("EMPLOYEE_NAME"),
                                            .NoPhotograph = QStringLiteral("没有该员工的照片资料"),
                                            .MissingLabel = QStringLiteral("职工名称:"),
                                            .MissingText = QStringLiteral("该职工的照片文件不存在")};
    return profile;
}
