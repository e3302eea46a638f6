/*
 * The overrides let a test read back what the engine said in the order it said it; a path absent
 * from Components yields a null data set.
 */
#include "tests/reports/RecordingBuilder.h"

void RecordingBuilder::ShowWarning(const QString& caption, const QString& text) {
    Messages << caption + QLatin1Char('|') + text;
}

void RecordingBuilder::ShowPlain(const QString& text) {
    Messages << QStringLiteral("plain|") + text;
}

QString RecordingBuilder::CapitalAmount(const QString& amount) const {
    return QStringLiteral("CAP(%1)").arg(amount);
}

TReportDataSet* RecordingBuilder::FindDataSetComponent(const QString& path) {
    return Components.value(path);
}
