#pragma once

#include "platform/db/TSession.h"

#include <QDir>
#include <QFile>
#include <QString>
#include <QTest>

// A registered school's database folder that cannot be reached: the rows of the tests that start
// the installer's --ensure or the program on it, and the folder made so. A school in that state is
// to be said, never replaced by a new one.
namespace UnreachableSchool {

// The rows: how the school cannot be reached, and the message that names it.
inline void addRows() {
    QTest::addColumn<QString>("how");
    for (const char* how : {"folder missing", "folder not enterable", "no database file"})
        QTest::newRow(how) << QString(how);
}

// Whether the row needs an account other than root (see AnotherAccount.h): root enters a folder
// closed to its owner.
inline bool needsAnotherAccount(const QString& how) {
    return how == "folder not enterable";
}

// Makes the school's database folder unreachable as the row says; the message the program and the
// installer give for it. The test fails when it cannot.
inline QString make(const QString& folder, const QString& how) {
    const QString shownFolder = QDir::toNativeSeparators(folder);
    if (how == "folder missing") {
        // A disk not mounted, a folder renamed: the path names nothing.
        if (!QDir().rename(folder, folder + "-elsewhere"))
            QTest::qFail("the folder cannot be renamed", __FILE__, __LINE__);
        return QStringLiteral("不能打开数据库文件夹“%1”：文件或文件夹不存在").arg(shownFolder);
    }
    if (how == "folder not enterable") {
        if (!QFile::setPermissions(folder, {}))
            QTest::qFail("the folder cannot be closed", __FILE__, __LINE__);
        return QStringLiteral("不能打开数据库文件夹“%1”：没有权限").arg(shownFolder);
    }
    const QString file = TSession::databaseFile(folder);
    if (!QFile::remove(file))
        QTest::qFail("the database file cannot be removed", __FILE__, __LINE__);
    return QStringLiteral("不能打开数据库文件“%1”：文件或文件夹不存在").arg(QDir::toNativeSeparators(file));
}

// Gives the folder back its owner's mode, so that the test's temporary folder can go.
inline void open(const QString& folder) {
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

} // namespace UnreachableSchool
