#pragma once

#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>

// What the purge tests share: the attachments a purge removes, one of each kind, and a look at
// which of their files a folder still holds.
namespace PurgeFixture {

// The table, the column that names the file in DataFile, and the file's identifier.
struct PurgedAttachment {
    QString table;
    QString column;
    QString id;
};
inline const QList<PurgedAttachment> PurgedAttachments{
    {"QV_STUDENTS_MASTER_FILE_TABLE", "FILE_RECORD_ID", "Y1"},
    {"QV_STUDENTS_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "X1"},
    {"QV_STUDENTS_SUBJECT_MASTER_FILE_TABLE", "FILE_RECORD_ID", "SA1"},
    {"QV_STUDENTS_SUBJECT_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "SX1"},
    {"QV_STUDENTS_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID", "C2"},
    {"QV_STUDENTS_EMPLOYEE_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "G2"},
    {"QV_CLASS_MASTER_FILE_TABLE", "FILE_RECORD_ID", "C1"},
    {"QV_CLASS_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "L1"},
    {"QV_EMPLOYEE_MASTER_FILE_TABLE", "FILE_RECORD_ID", "F1"},
    {"QV_EMPLOYEE_MASTER_PICTURE_TABLE", "PICTURE_RECORD_ID", "G1"},
};
inline const QStringList StudentFiles{"Y1", "X1", "SA1", "SX1", "C2", "G2", "C1", "L1"};
inline const QStringList StaffFiles{"F1", "G1"};

// The identifiers whose files the folder holds, in the order given.
inline QStringList ExistingFiles(const QString& folder, const QStringList& ids) {
    QStringList found;
    for (const QString& id : ids) {
        if (QFile::exists(folder + QLatin1Char('/') + id))
            found << id;
    }
    return found;
}

} // namespace PurgeFixture
