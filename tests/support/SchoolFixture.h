#pragma once

#include "framework/QVGlobal.h"
#include "tests/support/ChildWindowFixture.h"
#include "tests/support/LoggedOnUser.h"
#include "tests/support/ProgramDatabase.h"
#include "tests/support/TestFiles.h"
#include "tests/support/TestInput.h"

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QSize>
#include <QString>
#include <optional>

class QTreeWidgetItem;
class TQVTreeView;

// The small school the window tests work on, and the clerk who works it:
//
//   2026学年 (001)
//     一年级 (001001)
//       一班 (001001001)     张三 (E1, 00001), 李四 (E2, 00002)
//       二班 (001001002)     王五 (E3, 00003)
//
//   第一中学 (G001)
//     001 教务处                              王五 (E3, T03), who has left
//       001001 语文组                         张三 (E1, T01)
//         001001001 初一语文
//           001001001001 备课一组             孙七 (E5, T05)
//       001002 数学组                         李四 (E2, T02)
//     002 总务处 (nobody works here)
//     003 政教处 (no departments below)       赵六 (E4, T04)
namespace SchoolFixture {

using TestInput::click;

// The school year and its grade.
void addYear(const TestDatabase& db);
// The school year, its grade and the grade's two classes.
void addClasses(const TestDatabase& db);
// The three students, none of them verified.
void addStudents(const TestDatabase& db);
// The school's name and telephone, and its four levels of departments.
void addDepartments(const TestDatabase& db);
// The five members of staff: four serving, one who has left.
void addStaff(const TestDatabase& db);
// The school year's score sheet of 学期, 语文 and 评语, and 张三's record of 2026上学期 with 语文 90.
void addScoreRecord(const TestDatabase& db);

// The node of the key in a tree of the school (its years and classes, its departments), the
// levels above it opened first as a person opens them; none when there is no such node.
QTreeWidgetItem* node(TQVTreeView* tree, const QString& key);
// Makes the node of the key the tree's current one; the test fails when there is none.
void select(TQVTreeView* tree, const QString& key);

// A picture of 40 x 50 pixels in one colour, as a file of the format ("JPG", "BMP", "PNG")
// holds it.
QByteArray pictureBytes(const char* format, const QColor& colour = Qt::darkCyan);
using TestFiles::readFile;
using TestFiles::writeFile;

// What a test class of the school's windows holds, fresh for every test: the program's database
// and the main window of a child-window test, and the clerk logged on.
class ClerkTest : public ChildWindowFixture::ChildWindowTest {
protected:
    // The clerk U01 "教务员" (an administrator unless told otherwise) over a main window of
    // 1280 x 900 whose client area the list windows fill, with the data folder and its DataFile.
    void logOn(bool administrator = true) {
        openMainForm(QSize(1280, 900), std::make_unique<ProgramDatabase>());
        GMainClientWidth = 1270;
        GMainClientHeight = 860;
        m_user.emplace(QStringLiteral("U01"), QStringLiteral("教务员"), administrator);
        GDataPath = m_db->dataFolder();
        GDataBasePath = m_db->databaseFolder();
        QDir().mkpath(GDataPath + QStringLiteral("/DataFile"));
    }
    void logOff() {
        m_user.reset();
        closeMainForm();
    }

    std::optional<LoggedOnUser> m_user;
};

} // namespace SchoolFixture
