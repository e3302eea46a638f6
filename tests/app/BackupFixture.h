#pragma once

#include "framework/OpenDirFormUnit.h"
#include "tests/framework/WhenModal.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDialog>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMetaObject>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QtEndian>

// What the backup, restore, repair and purge tests share: the user's answers in the folder
// chooser and the file-open dialog, a guard against dialogs that must not open, and the
// damage a test does to a database file.

// The next folder chooser: the user opens the folder and presses OK.
inline void ChooseFolderWhenAsked(const QString& folder) {
    WhenModal<TDirOpenForm>([folder](TDirOpenForm* form) {
        form->SetDirectory(folder);
        form->DirectoryListBox1Click();
        QTest::mouseClick(form->button_ok, Qt::LeftButton);
    });
}

// The next file-open dialog: the user picks the file and opens it.
inline void ChooseFileWhenAsked(const QString& file) {
    WhenModal<QFileDialog>([file](QFileDialog* dialog) {
        // The full path typed into the name field holds whatever folder the dialog shows.
        if (auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
            name->setText(file);
        QMetaObject::invokeMethod(dialog, "accept");
    });
}

// While it lives, every modal dialog that opens is counted and closed at once.
class DialogRefuser {
public:
    DialogRefuser() {
        m_poll.setInterval(10);
        QObject::connect(&m_poll, &QTimer::timeout, [this] {
            if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ++m_opened;
                dialog->reject();
            }
        });
        m_poll.start();
    }
    int opened() const { return m_opened; }

private:
    QTimer m_poll;
    int m_opened = 0;
};

inline QByteArray FileHash(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(file.readAll(), QCryptographicHash::Sha256);
}

// Writes garbage over one page (counted from 1) of a closed database file.
inline bool DamagePage(const QString& databaseFile, qint64 page, int pageSize) {
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadWrite) || !file.seek((page - 1) * pageSize))
        return false;
    return file.write(QByteArray(pageSize, char(0xEE))) == pageSize;
}

// The child pages of an interior table page (counted from 1) of a closed database file, in key order.
inline QList<qint64> ChildPages(const QString& databaseFile, qint64 page, int pageSize) {
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadOnly) || !file.seek((page - 1) * pageSize))
        return {};
    const QByteArray bytes = file.read(pageSize);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    if (bytes.size() != pageSize || data[0] != 0x05)
        return {};
    const int cells = qFromBigEndian<quint16>(data + 3);
    QList<qint64> children;
    for (int i = 0; i < cells; ++i) {
        const int cell = qFromBigEndian<quint16>(data + 12 + 2 * i);
        children << qFromBigEndian<quint32>(data + cell);
    }
    children << qFromBigEndian<quint32>(data + 8);
    return children;
}

// The number of rows on a leaf table page (counted from 1) of a closed database file.
inline int LeafRowCount(const QString& databaseFile, qint64 page, int pageSize) {
    QFile file(databaseFile);
    if (!file.open(QIODevice::ReadOnly) || !file.seek((page - 1) * pageSize))
        return -1;
    const QByteArray bytes = file.read(8);
    const auto* data = reinterpret_cast<const uchar*>(bytes.constData());
    return bytes.size() == 8 && data[0] == 0x0D ? qFromBigEndian<quint16>(data + 3) : -1;
}

// The attachments a purge removes, one of each kind: the table, the column that names the file
// in DataFile, and the file's identifier.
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
