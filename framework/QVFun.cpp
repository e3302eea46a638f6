/*
 * Gives the windows their message boxes, SQL calls and a few path routines. Boxes go through the
 * one message sink, with their owner raised first. SQL calls look up the database by name and run
 * one statement: ExecSql and ExecSqlFmt turn a failure into false and keep its cause in a shared
 * static text, while the others let the exception through. ShowExecSqlFailure reads that text, so
 * it must be called before another ExecSql fails.
 */
#include "framework/QVFun.h"

#include "framework/QVMessageSink.h"
#include "framework/QVValueFun.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSession.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <QSqlRecord>
#include <QStringList>
#include <QWidget>

namespace {

const QString PromptCaption = QStringLiteral("提示信息");
const QString ErrorCaption = QStringLiteral("错误信息");

// The window the box belongs to: the active one, brought to the front first.
QWidget* boxOwner(QWidget* window) {
    if (window)
        ForceForegroundFocus(window);
    return window;
}

QString valueText(const QVariant& value) {
    return value.isNull() ? QString() : value.toString();
}

QSqlQuery run(const QString& databaseName, const QString& sql, const QVariantList& values) {
    return TDatabase::byName(databaseName).exec(sql, values);
}

// What kept the last failed ExecSql from writing the database; empty when that was no failed write.
QString& lastWriteFailure() {
    // A success does not clear it: the text stays until the next failure overwrites it, even with
    // an empty cause.
    static QString failure;
    return failure;
}

// The cause goes on a line of its own; an empty one leaves no trailing line break behind.
QString withWriteFailure(const QString& text, const QString& failure) {
    return failure.isEmpty() ? text : text + QStringLiteral("\n") + failure;
}

} // namespace

// --- Message boxes

void ShowPrompt(const QString& text) {
    MessageSink().Show(TMessageKind::Prompt, PromptCaption, text, boxOwner(QApplication::activeWindow()));
}

void ShowError(const QString& text) {
    MessageSink().Show(TMessageKind::Error, ErrorCaption, text, boxOwner(QApplication::activeWindow()));
}

bool AskYesNo(const QString& text) {
    return MessageSink().Show(TMessageKind::Question, PromptCaption, text + QStringLiteral(" ?"),
                              boxOwner(QApplication::activeWindow()));
}

bool AskDeleteYesNo(const QString& text) {
    return MessageSink().Show(TMessageKind::DeleteQuestion, PromptCaption, text + QStringLiteral(" ?"),
                              boxOwner(QApplication::activeWindow()));
}

void ShowSuccess(const QString& text) {
    MessageSink().Show(TMessageKind::Success, PromptCaption, text, boxOwner(QApplication::activeWindow()));
}

void ShowSuccessFor(QWidget* owner, const QString& text) {
    MessageSink().Show(TMessageKind::Success, PromptCaption, text, boxOwner(owner));
}

void ShowPromptFor(QWidget* owner, const QString& text) {
    MessageSink().Show(TMessageKind::Prompt, PromptCaption, text, boxOwner(owner));
}

void ShowErrorFor(QWidget* owner, const QString& text) {
    MessageSink().Show(TMessageKind::Error, ErrorCaption, text, boxOwner(owner));
}

QString FailureText(const QString& text, const std::exception& error) {
    return withWriteFailure(text, FailureCause(error));
}

void ShowFailure(const QString& text, const std::exception& error) {
    ShowPrompt(FailureText(text, error));
}

void ShowExecSqlFailure(const QString& text) {
    ShowPrompt(withWriteFailure(text, lastWriteFailure()));
}

QWidget* ForceForegroundFocus(QWidget* window) {
    // Read before the window is activated, since activation can move the focus; null when no
    // widget of the program had it.
    QWidget* before = QApplication::focusWidget();
    if (window) {
        window->raise();
        window->activateWindow();
    }
    return before;
}

// --- SQL texts

QString QuotedStr(const QString& text) {
    QString quoted = text;
    // Doubled before the outer quotes are added, so those stay single: it's becomes 'it''s', and
    // an empty text becomes ''.
    quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString SqlDateLiteral(const QDate& date) {
    if (!date.isValid())
        return QStringLiteral("NULL");
    return QLatin1Char('\'') + date.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char('\'');
}

// Arguments go in as plain text, without quotes, and a null one as nothing; quoting is up to the
// format or the caller.
QString FormatSql(const QString& format, const QVariantList& args) {
    QString out;
    out.reserve(format.size());
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i);
        // A percent sign at the end or before a non-digit is ordinary text, so a LIKE pattern such
        // as 'A%' passes unchanged.
        if (c != QLatin1Char('%') || i + 1 >= format.size() || !format.at(i + 1).isDigit()) {
            out += c;
            continue;
        }
        qsizetype end = i + 1;
        int number = 0;
        // At most two digits are read: in "%123" the number is 12, and the 3 stays as text after
        // the argument.
        while (end < format.size() && end < i + 3 && format.at(end).isDigit())
            number = number * 10 + format.at(end++).digitValue();
        // With two arguments %2 is replaced, while %0 and %3 are copied as they stand.
        if (number >= 1 && number <= args.size())
            out += valueText(args.at(number - 1));
        else
            out += format.mid(i, end - i);
        // The loop's own step then lands on the first character after the placeholder; the
        // inserted text is never scanned.
        i = end - 1;
    }
    return out;
}

// --- SQL routines

bool ExecSql(const QString& databaseName, const QString& sql, const QVariantList& values) {
    try {
        run(databaseName, sql, values);
        return true;
    } catch (const std::exception& error) {
        // The callers show their own message on false, with what kept the database from being
        // written.
        lastWriteFailure() = FailureCause(error);
        return false;
    }
}

bool ExecSqlFmt(const QString& databaseName, const QString& format, const QVariantList& args,
                const QVariantList& values) {
    return ExecSql(databaseName, FormatSql(format, args), values);
}

QSqlQuery OpenSqlQuery(const QString& databaseName, const QString& sql, const QVariantList& values) {
    return run(databaseName, sql, values);
}

QString GetSqlString(const QString& databaseName, const QString& sql, const QVariantList& values) {
    QSqlQuery query = run(databaseName, sql, values);
    return query.next() ? valueText(query.value(0)) : QString();
}

QString GetSqlStringFmt(const QString& databaseName, const QString& format, const QVariantList& args,
                        const QVariantList& values) {
    return GetSqlString(databaseName, FormatSql(format, args), values);
}

double GetSqlNumber(const QString& databaseName, const QString& sql, const QVariantList& values) {
    QSqlQuery query = run(databaseName, sql, values);
    return query.next() ? MoneyStrToFloat(valueText(query.value(0))) : 0.0;
}

QVariant GetSqlRowValues(const QString& databaseName, const QString& sql, const QVariantList& values) {
    QSqlQuery query = run(databaseName, sql, values);
    if (!query.next())
        return QVariant();
    // A single NULL field also tests as null, like a missing row; a row of several fields comes
    // back as a list even when all are NULL.
    const int count = query.record().count();
    if (count == 1)
        return query.value(0);
    QVariantList row;
    for (int i = 0; i < count; ++i)
        row << query.value(i);
    return row;
}

QVariant GetSqlRowValuesFmt(const QString& databaseName, const QString& format, const QVariantList& args,
                            const QVariantList& values) {
    return GetSqlRowValues(databaseName, FormatSql(format, args), values);
}

void FillComboFromField(QComboBox* combo, QSqlQuery& query, const QString& fieldName) {
    // Looked up before the combo is touched, so a missing field throws with the old items still in
    // place.
    const int field = query.record().indexOf(fieldName);
    if (field < 0)
        throw EDatabaseError(QStringLiteral("字段不存在: ") + fieldName);
    QStringList items;
    // Without rows the list stays empty, which leaves the combo cleared.
    if (query.first()) {
        do
            items << valueText(query.value(field));
        while (query.next());
    }
    // Only the filling depends on the combo: with a null one the query is still walked to its end.
    if (combo) {
        combo->clear();
        combo->addItems(items);
    }
}

// --- Files and folders

QString GetAliasPath(const QString& alias) {
    return TSession::aliasPath(alias);
}

bool IsDirectory(const QString& path) {
    // A link to a folder counts as one, since QFileInfo follows it.
    return !path.isEmpty() && QFileInfo(path).isDir();
}
