#pragma once

#include "reports/TReportCell.h"
#include "reports/TReportLine.h"
#include "reports/control/TReportControl.h"
#include "reports/run/Preview.h"

#include <QStringList>

// The texts of the page a report preview shows, cell by cell and line by line: what the user
// reads on the screen before printing. Header-only, for the tests that link the report engine.
inline QStringList PreviewTexts(TPreviewForm* preview) {
    QStringList texts;
    const TReportTemplate& page = preview->ReportControl1->Page();
    for (qsizetype l = 0; l < page.LineCount(); ++l)
        for (qsizetype c = 0; c < page.LineAt(l)->CellCount(); ++c)
            texts << page.LineAt(l)->CellAt(c)->CellText;
    return texts;
}
