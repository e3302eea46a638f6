#pragma once

#include "platform/print/TListReport.h"
#include "reports/listpreview/OwnPrintForm.h"
#include "windowkit/forms/QVListPreview.h"

#include <memory>

// The program's list preview, opened as a window's print command asks for it, with the report
// the window handed it kept for the test to read: registered while this lives. Header-only, for
// the tests that link the list preview.
class PreviewedReport {
public:
    PreviewedReport() {
        QVListPreview::Register([this](const TListPreviewRequest& request, QWidget* owner) -> QWidget* {
            m_report = request.Report;
            return OpenListPreview(request, owner);
        });
    }
    ~PreviewedReport() { QVListPreview::Register(nullptr); }
    PreviewedReport(const PreviewedReport&) = delete;
    PreviewedReport& operator=(const PreviewedReport&) = delete;

    // The report of the last preview; none before a window asked for one.
    const TListReport* get() const { return m_report.get(); }
    const TListReport* operator->() const { return m_report.get(); }
    void reset() { m_report.reset(); }

private:
    std::shared_ptr<const TListReport> m_report;
};
