#include "staff/StaffDeleteCascade.h"

#include "staff/profiles/StaffPhotographProfile.h"

void DeleteEmployeeDependants(const TDatabase& database, const QString& recordId, QStringList& files) {
    const QString byMember = QStringLiteral(" WHERE EMPLOYEE_RECORD_ID = ?");
    const QList<TOwnedRows> steps{
        {QStringLiteral("QV_EMPLOYEE_MASTER_FILE_TABLE"), QStringLiteral("FILE_RECORD_ID"),
         QStringLiteral("FILE_TITLE_NAME"), byMember, true,
         QStringLiteral("该教师的电子文档记录删除过程发生错误")},
        {QStringLiteral("QV_EMPLOYEE_MASTER_PICTURE_TABLE"), QStringLiteral("PICTURE_RECORD_ID"),
         QStringLiteral("PICTURE_TITLE_NAME"), byMember, true,
         QStringLiteral("该教师的图片记录删除过程发生错误")},
        // The resume and note would otherwise outlive the member, unreachable.
        {QStringLiteral("QV_EMPLOYEE_NOTE_TABLE"), QString(), QString(), byMember, true,
         QStringLiteral("该教师的简历和附注删除过程发生错误")},
    };
    DeleteOwnedRows(database, steps, recordId, files);
    if (!recordId.isEmpty())
        files << PhotographFile(StaffPhotographProfile(), recordId);
}
