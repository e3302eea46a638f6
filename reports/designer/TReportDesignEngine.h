#pragma once

#include "framework/QVTypes.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class TDataSet;
class TReportTemplate;

// What the designer and its paper dialogs ask of the report engine and the printer. The engine
// fills these in once when it is linked into the program; until then each is empty and the
// designer keeps the commands that need it (preview, print, the printer set-up) disabled and
// leaves the printer's paper alone.
struct TReportDesignEngine {
    // One preview or print of the template being designed.
    struct Run {
        QByteArray Template; // the template stream, as the grid writes it
        QString ReportTitle;
        QString UnitName; // the report variable "单位名称"
        TPrintFieldsArray PrintFields;
        QStringList SetData;                // "SetDataSet(name);" lines
        TDataSet* DefaultDataSet = nullptr; // preview only
    };

    std::function<bool()> PrinterInstalled;
    std::function<void(const Run&)> Preview;
    std::function<void(const Run&)> Print;
    // The printer set-up dialog; true when confirmed.
    std::function<bool(QWidget* owner)> PrinterSetup;
    // The template's paper settings written into, and read from, the current printer.
    std::function<void(const TReportTemplate&)> HandPaperToPrinter;
    std::function<void(TReportTemplate&)> ReadPaperFromPrinter;

    static TReportDesignEngine& Current();
};
