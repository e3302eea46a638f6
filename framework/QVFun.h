#pragma once

#include <QDate>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>
#include <exception>

class QComboBox;
class QWidget;

// The routines every window shares: the message boxes, the SQL routines on a database name,
// and a few file and folder routines.

// --- Message boxes. Every refusal of the program is one of these boxes, shown over the active
// window (brought to the front first) and passed through the one message sink.
void ShowPrompt(const QString& text); // "提示信息", warning, OK
void ShowError(const QString& text);  // "错误信息", error, OK
bool AskYesNo(const QString& text);   // "提示信息", text + " ?", Yes/No; true for Yes
// As AskYesNo, for a question whose Yes deletes or overwrites data: No is the default answer.
bool AskDeleteYesNo(const QString& text);
// "提示信息", information, OK: a step that went through.
void ShowSuccess(const QString& text);
void ShowSuccessFor(QWidget* owner, const QString& text);
void ShowPromptFor(QWidget* owner, const QString& text);
void ShowErrorFor(QWidget* owner, const QString& text);
// The message of an operation that failed: its own text and, where a file, a folder or the
// database could not be written or read, the cause the failure carries (FailureCause: the place
// and the system's reason, a full disk said as one), so that the office does not mend a sound
// record or workbook. Every road that writes the database or the program's files reports a
// failure through this.
void ShowFailure(const QString& text, const std::exception& error);
// The text ShowFailure shows, for a box of another kind.
QString FailureText(const QString& text, const std::exception& error);
// The same for the failure of the last ExecSql that returned false.
void ShowExecSqlFailure(const QString& text);

// Raises the window and gives it the keyboard, so that a dialog opened from a stay-on-top
// child window receives the keys. Returns the widget that had the focus before.
QWidget* ForceForegroundFocus(QWidget* window);

// --- SQL texts. User text reaches SQL as bound values ("?" with values); where a condition
// must stay text, its values go through QuotedStr, and dates through SqlDateLiteral.

// The text as an SQL string literal: in single quotes, with every quote doubled.
QString QuotedStr(const QString& text);
// A date as an SQL literal, written ISO ('YYYY-MM-DD') as the dates are stored; NULL for an
// invalid date, which compares equal to nothing.
QString SqlDateLiteral(const QDate& date);
// The format with %1 .. %99 replaced by the arguments' texts in one pass, so that an argument
// holding "%2" is not replaced again. A placeholder without an argument stays as written.
QString FormatSql(const QString& format, const QVariantList& args);

// --- SQL routines on a database name ("REVOdoridovEdazEzuz"). Values are bound to the "?"
// placeholders in order. Each routine runs its own query and keeps nothing between calls.

// True when the statement ran; any failure gives false, without a message: the caller shows its
// own with ShowExecSqlFailure.
bool ExecSql(const QString& databaseName, const QString& sql, const QVariantList& values = {});
bool ExecSqlFmt(const QString& databaseName, const QString& format, const QVariantList& args,
                const QVariantList& values = {});
// The open query, before its first row; the caller owns it. A failure throws to the caller.
QSqlQuery OpenSqlQuery(const QString& databaseName, const QString& sql, const QVariantList& values = {});
// The first field of the first row as text; empty when there is no row or the value is NULL.
// A failure throws to the caller.
QString GetSqlString(const QString& databaseName, const QString& sql, const QVariantList& values = {});
QString GetSqlStringFmt(const QString& databaseName, const QString& format, const QVariantList& args,
                        const QVariantList& values = {});
// The first field of the first row read as a money text (MoneyStrToFloat): 0 when there is
// no row or the text is not a number. A failure throws to the caller.
double GetSqlNumber(const QString& databaseName, const QString& sql, const QVariantList& values = {});
// The first row: a null QVariant when there is none, the value itself for a one-field result,
// else a QVariantList of the row's values in field order. A failure throws to the caller.
QVariant GetSqlRowValues(const QString& databaseName, const QString& sql, const QVariantList& values = {});
QVariant GetSqlRowValuesFmt(const QString& databaseName, const QString& format, const QVariantList& args,
                            const QVariantList& values = {});

// Replaces the combo box's items by the texts of the field in every row of the open query, in
// order, duplicates and empty texts included; the query is left past its last row. Throws
// EDatabaseError when the query has no such field.
void FillComboFromField(QComboBox* combo, QSqlQuery& query, const QString& fieldName);

// --- Files and folders

// The folder the alias names; empty when the alias is not registered.
QString GetAliasPath(const QString& alias);
// True when the path exists and is a folder.
bool IsDirectory(const QString& path);
