/*
 * Describes the attachment lists of students and classes as data, so that one list form and one
 * editor can serve them all. Each profile is a function static, built on the first call and shared
 * by reference from then on; fields left out of an initializer keep the defaults of the struct.
 * The column names follow from the Pictures flag alone, while the table, owner key and texts are
 * given per profile. AllAttachmentTables goes further than these profiles and also lists the
 * tables of other owners.
 */
#include "students/attachments/AttachmentProfile.h"

namespace {

// The students' and the classes' profiles both use these names, one for documents and one for
// pictures. The profiles read them on their first call, which therefore must not happen while
// another source file's globals are still being constructed.
const QString StudentsFileLayout = QStringLiteral("SYS_SELECT_STUDENTS_FILE_TABLE");
const QString StudentsPictureLayout = QStringLiteral("SYS_SELECT_STUDENTS_PICTURE_TABLE");

} // namespace

// The three column functions switch on Pictures together, so a table must use either the FILE_ or
// the PICTURE_ names for its id, title and order.
QString TAttachmentProfile::IdColumn() const {
    return Pictures ? QStringLiteral("PICTURE_RECORD_ID") : QStringLiteral("FILE_RECORD_ID");
}

QString TAttachmentProfile::TitleColumn() const {
    return Pictures ? QStringLiteral("PICTURE_TITLE_NAME") : QStringLiteral("FILE_TITLE_NAME");
}

QString TAttachmentProfile::OrderColumn() const {
    return Pictures ? QStringLiteral("PICTURE_ORDER") : QStringLiteral("FILE_ORDER");
}

const TAttachmentProfile& StudentsFileProfile() {
    // The prefixes of the four profiles differ (Y, X, C, L), which keeps their ids apart in the
    // shared content folder.
    static const TAttachmentProfile profile{
        .Table = QStringLiteral("QV_STUDENTS_MASTER_FILE_TABLE"),
        .OwnerKey = QStringLiteral("STUDENTS_RECORD_ID"),
        .Prefix = QStringLiteral("Y"),
        .ListName = QStringLiteral("SelectStudentsFileForm"),
        .EditorName = QStringLiteral("EditStudentsFileForm"),
        .ListCaption = QStringLiteral("学生电子文档保存浏览窗口"),
        .EditorCaption = QStringLiteral("学生电子文档保存窗口"),
        .EmptyMessage = QStringLiteral("没有学生电子文档资料"),
        .LayoutTable = StudentsFileLayout,
        .FormName = QStringLiteral("SelectStudentsFileForm")};
    return profile;
}

const TAttachmentProfile& StudentsPictureProfile() {
    static const TAttachmentProfile profile{
        .Table = QStringLiteral("QV_STUDENTS_MASTER_PICTURE_TABLE"),
        .OwnerKey = QStringLiteral("STUDENTS_RECORD_ID"),
        .Prefix = QStringLiteral("X"),
        .Pictures = true,
        .ListName = QStringLiteral("SelectStudentsPictureForm"),
        .EditorName = QStringLiteral("EditStudentsPictureForm"),
        .ListCaption = QStringLiteral("学生图片保存浏览窗口"),
        .EditorCaption = QStringLiteral("学生图片保存窗口"),
        .EmptyMessage = QStringLiteral("没有学生图片资料"),
        .LayoutTable = StudentsPictureLayout,
        .FormName = QStringLiteral("SelectStudentsPictureForm")};
    return profile;
}

const TAttachmentProfile& ClassFileProfile() {
    // LayoutTable and FormName are those of the students' documents, so the grid gets the same
    // layout identity in both lists, while ListName and EditorName stay separate. The owner is the
    // class, so the heading leaves out the student.
    static const TAttachmentProfile profile{
        .Table = QStringLiteral("QV_CLASS_MASTER_FILE_TABLE"),
        .OwnerKey = QStringLiteral("YEAR_CLASS_ID"),
        .Prefix = QStringLiteral("C"),
        .StudentHeading = false,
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
    static const TAttachmentProfile profile{
        .Table = QStringLiteral("QV_CLASS_MASTER_PICTURE_TABLE"),
        .OwnerKey = QStringLiteral("YEAR_CLASS_ID"),
        .Prefix = QStringLiteral("L"),
        .Pictures = true,
        .StudentHeading = false,
        .HideButtonsWithoutAdd = false,
        .ListName = QStringLiteral("SelectClassPictureForm"),
        .EditorName = QStringLiteral("EditClassPictureForm"),
        .ListCaption = QStringLiteral("班级图片保存浏览窗口"),
        .EditorCaption = QStringLiteral("班级图片保存窗口"),
        .EmptyMessage = QStringLiteral("没有班级图片资料"),
        .LayoutTable = StudentsPictureLayout,
        .FormName = QStringLiteral("SelectStudentsPictureForm")};
    return profile;
}

const QList<TAttachmentTable>& AllAttachmentTables() {
    // Built once by the lambda and constant afterwards. NewRecordId searches these tables for a
    // used id; for a table left out here, just the test for an existing content file would remain.
    static const QList<TAttachmentTable> tables = [] {
        QList<TAttachmentTable> list;
        for (const char* table :
             {"QV_STUDENTS_MASTER_FILE_TABLE", "QV_CLASS_MASTER_FILE_TABLE", "QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE",
              "QV_EMPLOYEE_MASTER_FILE_TABLE", "QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE"})
            list.append({QLatin1String(table), QStringLiteral("FILE_RECORD_ID"), QStringLiteral("FILE_TITLE_NAME")});
        for (const char* table : {"QV_STUDENTS_MASTER_PICTURE_TABLE", "QV_CLASS_MASTER_PICTURE_TABLE",
                                  "QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE", "QV_EMPLOYEE_MASTER_PICTURE_TABLE",
                                  "QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE"})
            list.append(
                {QLatin1String(table), QStringLiteral("PICTURE_RECORD_ID"), QStringLiteral("PICTURE_TITLE_NAME")});
        return list;
    }();
    return tables;
}
