#include "apps/qvstudents/StderrMessageSink.h"

#include <QTextStream>

bool StderrMessageSink::Show(TMessageKind kind, const QString& caption, const QString& text, QWidget* owner) {
    QString line = text;
    line.replace(QLatin1Char('\r'), QLatin1String("\\r")).replace(QLatin1Char('\n'), QLatin1String("\\n"));
    QTextStream(stderr) << caption << ": " << line << Qt::endl;
    return kind != TMessageKind::Question && kind != TMessageKind::DeleteQuestion;
}
