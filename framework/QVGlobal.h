#pragma once

#include "framework/QVFieldCaptions.h"
#include "platform/gui/Colors.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

// The state the whole program shares: who is logged on, the working date, the folders, the
// school name, the colours, the language, the SQL dialect and the counters of the menu tag
// groups. Plain variables, read and written directly on the user-interface thread.

// The SQL dialect a query writes. The program runs on one engine, so the value is always
// urStandard; every query, child component and find dialog still carries it.
enum TSqlType { urStandard, urSql_Server, urAccess };

// Font and text family of the child windows: Simplified or Traditional Chinese.
enum TLanguage { GB, BIG5 };

// What an edit control accepts.
enum TEditTypes { etString, etInteger, etFloat, etDate, etTime, etPhone };

// Who is logged on. A restore sets the user to "GQVThread.Close", which matches no rights
// until the next logon.
extern QString GUserId;
extern QString GUserName;
extern bool GIsSysUser;

// The working date "YYYY-MM-DD" and the time "HH:MM" of its last refresh.
extern QString GToday;
extern QString GNowTime;

extern QString GCompanyName;
// The database folder and the data folder above it (never the database folder itself).
extern QString GDataBasePath;
extern QString GDataPath;
// The input method to switch on when a text control gets the focus.
extern QString GImeName;

// These are never rewritten while the program runs.
inline constexpr TColor GBrowseColor = 0xF1FAFE;
inline constexpr TColor GColorOnFocus = 0xF8F7C7;
inline constexpr TColor GEditColor = 0xFDFDEE;
inline constexpr TColor GLabelColor = 0xB7FDBE;
// "GB" selects the Simplified Chinese fonts, any other value the Traditional Chinese ones.
inline const QString GLanguage = QStringLiteral("GB");
inline constexpr TSqlType GSqlType = urStandard;
inline constexpr int GChildShowMode = 90;
inline const QString GStatusBarText = QStringLiteral("学校学生档案管理");

// The main window's client area; list windows size themselves to it.
extern int GMainClientHeight;
extern int GMainClientWidth;

// The first-run setup has just run: no start-up backup question.
extern bool GFirstRun;
// The database alias does not exist: the program ends instead of showing the logon.
extern bool GDataBaseMissing;

// Nesting counters of the menu and tool-button tag groups.
extern int GTagGroup100Count;
extern int GTagGroup200Count;
extern int GTagGroup10Count;
extern int GTagGroup20Count;

// Captions of the staff fields from the staff catalogue, the school's one layout of them. The
// students' and the scores' layouts are a school year's each: their windows name a field by
// their own year's catalogue, never by a program-wide caption another year's window wrote.
extern TFieldCaptions GEmployeeFieldCaptions;
