#pragma once

#include "reports/fill/TReportBuilder.h"

#include <QHash>
#include <QStringList>

// The report engine with the program around it replaced, for the engine's tests: messages
// recorded as "caption|text" ("plain|text" for the plain box), capital amounts marked as
// CAP(amount), datasets found by name in a table.
class RecordingBuilder : public TReportBuilder {
public:
    QStringList Messages;
    QHash<QString, TReportDataSet*> Components;

protected:
    void ShowWarning(const QString& caption, const QString& text) override;
    void ShowPlain(const QString& text) override;
    QString CapitalAmount(const QString& amount) const override;
    TReportDataSet* FindDataSetComponent(const QString& path) override;
};
