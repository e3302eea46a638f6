#include "platform/db/SqlRewrite.h"

#include <QRegularExpression>

namespace {

QString rewriteCode(QString code) {
    static const QRegularExpression extract(
        QStringLiteral(
            R"(\bEXTRACT\s*\(\s*(YEAR|MONTH|DAY)\s+FROM\s+([A-Za-z_]\w*(?:\s*\.\s*[A-Za-z_]\w*)?)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression substring(
        QStringLiteral(
            R"(\bSUBSTRING\s*\(\s*([A-Za-z_]\w*(?:\s*\.\s*[A-Za-z_]\w*)?)\s+FROM\s+([^\s()]+)\s+FOR\s+([^\s()]+)\s*\))"),
        QRegularExpression::CaseInsensitiveOption);
    if (!code.contains(QLatin1String("EXTRACT"), Qt::CaseInsensitive) &&
        !code.contains(QLatin1String("SUBSTRING"), Qt::CaseInsensitive))
        return code;

    QString out;
    qsizetype last = 0;
    for (auto it = extract.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        const QString part = m.captured(1).toUpper();
        const QString fmt = part == QLatin1String("YEAR")    ? QStringLiteral("%Y")
                            : part == QLatin1String("MONTH") ? QStringLiteral("%m")
                                                             : QStringLiteral("%d");
        out += code.mid(last, m.capturedStart() - last);
        out += QStringLiteral("CAST(strftime('") + fmt + QStringLiteral("', ") + m.captured(2) +
               QStringLiteral(") AS INTEGER)");
        last = m.capturedEnd();
    }
    out += code.mid(last);
    code = out;

    out.clear();
    last = 0;
    for (auto it = substring.globalMatch(code); it.hasNext();) {
        const auto m = it.next();
        out += code.mid(last, m.capturedStart() - last);
        out += QStringLiteral("substr(") + m.captured(1) + QStringLiteral(", ") + m.captured(2) +
               QStringLiteral(", ") + m.captured(3) + QStringLiteral(")");
        last = m.capturedEnd();
    }
    out += code.mid(last);
    return out;
}

} // namespace

QString RewriteSql(const QString& sql) {
    // Split on single quotes: even pieces are code, odd pieces are literals ('' inside a
    // literal simply yields an empty code piece between two literal pieces).
    QString out;
    qsizetype start = 0;
    bool inLiteral = false;
    for (qsizetype i = 0; i <= sql.size(); ++i) {
        if (i == sql.size() || sql.at(i) == QLatin1Char('\'')) {
            const QString piece = sql.mid(start, i - start);
            out += inLiteral ? piece : rewriteCode(piece);
            if (i < sql.size())
                out += QLatin1Char('\'');
            inLiteral = !inLiteral;
            start = i + 1;
        }
    }
    return out;
}

QStringList SqlParamNames(const QString& sql) {
    QStringList names;
    bool inLiteral = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar c = sql.at(i);
        if (c == QLatin1Char('\'')) {
            inLiteral = !inLiteral;
            continue;
        }
        if (inLiteral || c != QLatin1Char(':') || i + 1 >= sql.size())
            continue;
        const QChar first = sql.at(i + 1);
        if (!(first.isLetter() || first == QLatin1Char('_')))
            continue;
        qsizetype j = i + 1;
        while (j < sql.size() && (sql.at(j).isLetterOrNumber() || sql.at(j) == QLatin1Char('_')))
            ++j;
        const QString name = sql.mid(i + 1, j - i - 1);
        if (!names.contains(name, Qt::CaseInsensitive))
            names << name;
        i = j - 1;
    }
    return names;
}

QStringList SplitSqlScript(const QString& script) {
    QStringList out;
    QString current;
    bool inLiteral = false;
    for (qsizetype i = 0; i < script.size(); ++i) {
        const QChar c = script.at(i);
        if (!inLiteral && c == QLatin1Char('-') && i + 1 < script.size() &&
            script.at(i + 1) == QLatin1Char('-')) {
            while (i < script.size() && script.at(i) != QLatin1Char('\n'))
                ++i;
            current += QLatin1Char('\n');
            continue;
        }
        if (c == QLatin1Char('\''))
            inLiteral = !inLiteral;
        if (!inLiteral && c == QLatin1Char(';')) {
            if (!current.trimmed().isEmpty())
                out << current.trimmed();
            current.clear();
            continue;
        }
        current += c;
    }
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}
