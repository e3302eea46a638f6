#pragma once

#include <QString>

class QWidget;
class TQVNDBGrid;

// The program's two settings stores and a handful of small routines many windows share.

// --- Settings: string values under "QVSOFTWARE" ("QVStudentsImes", "QVStudentsColor",
// "QVStudentsData", "QVQVStudents"), kept in an ini file in the user's configuration folder.
// When the store cannot be opened, the box "注册表打开错误" is shown and nothing is written or
// read.
void WriteRegString(const QString& name, const QString& value);
void SaveRegString(const QString& name, const QString& value);
// Empty when the value is missing.
QString ReadRegString(const QString& name);
// The value when it is an integer, else empty.
QString ReadRegIntString(const QString& name);

// --- Yes/no options, rows of SYS_ID_TABLE on the main database. A missing row reads as off;
// a read that cannot run raises its engine error; a write that fails shows "参数保存过程发生错误"
// with its cause. WriteSysOption throws the write's failure instead, for work that stands or
// falls with it.
bool IsSysOptionOn(const QString& name);
void SetSysOption(const QString& name, const QString& value);
void WriteSysOption(const QString& name, const QString& value);

// --- Tree codes: three characters per level. The condition that a row's code lies in the
// sub-tree of code (whose level is level); empty for level 0. With an alias the column is
// qualified by it.
QString YearClassCodeCondition(const QString& code, int level, const QString& alias);
QString CompanyCodeCondition(const QString& code, int level, const QString& alias);
// The school-year code of a class code: its first three characters.
QString GetTopLevelCode(const QString& code);

// --- GToday ("YYYY-MM-DD") and GNowTime ("HH:MM") from the program's clock.
void RefreshTodayAndNow();

// Gives the form's text controls the input method (number and date fields none); controls
// tagged 100 are left alone.
void SetFormImes(QWidget* form, const QString& imeName);

// The computed footer (a sum or a count) of the grid column showing the field, as text;
// empty when there is none.
QString GetGridFooterValue(TQVNDBGrid* grid, const QString& fieldName);
