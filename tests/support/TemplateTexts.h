#pragma once

#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/TReportTemplate.h"

#include <QStringList>

// The cell texts of a template file as the designer wrote them, line by line and cell by cell.
// Header-only, for the tests that link the report model.
inline QStringList TemplateTexts(const QString& file) {
    TReportTemplate page;
    page.LoadFromFile(file);
    QStringList texts;
    for (qsizetype l = 0; l < page.LineCount(); ++l)
        for (qsizetype c = 0; c < page.LineAt(l)->CellCount(); ++c)
            texts << page.LineAt(l)->CellAt(c)->CellText;
    return texts;
}
