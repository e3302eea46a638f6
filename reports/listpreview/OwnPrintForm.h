#pragma once

#include "framework/QVTypes.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class QAction;
class QMenu;
class QPrinter;
class QPrintPreviewWidget;
class QStatusBar;
class QToolBar;
class QToolButton;
class TListReport;
class TQVExcel;
struct TListPreviewRequest;

// The list preview "打印预览窗口": the pages of a banded list, with zoom, page moves, printing,
// the spreadsheet export and a status line with the page count. Modeless, maximized and above
// the other windows; it frees itself when closed.
class TPrevForm : public QWidget {
    Q_OBJECT

public:
    explicit TPrevForm(QWidget* owner = nullptr);
    ~TPrevForm() override;

    QToolBar* ToolBar1;
    QToolButton* sbtn100;
    QToolButton* sbtnAll;
    QToolButton* sbtnFirst;
    QToolButton* sbtnPre;
    QToolButton* sbtnNext;
    QToolButton* sbtnEnd;
    QToolButton* PrintSB;
    QToolButton* Button_Excel; // hidden unless the caller shows it
    QToolButton* CloseSB;
    QPrintPreviewWidget* OwnQRPre;
    QMenu* PopupMenu1;
    QAction* ZoomIn;  // "放大"
    QAction* ZoomOut; // "缩小"
    QStatusBar* sbarPrint;
    TQVExcel* QVExcel;

    TExcelFieldArray ExcelFields;
    TExcelFieldArray ExcelHead;
    TExcelFieldArray ExcelFoot;
    bool ExcelID = false;

    // The report the window shows and prints.
    void SetReport(std::shared_ptr<const TListReport> report);

    void sbtn100Click();
    void sbtnAllClick();
    void sbtnFirstClick();
    void sbtnPreClick();
    void sbtnNextClick();
    void sbtnEndClick();
    void PrintSBClick();
    void Button_ExcelClick();
    void ZoomInClick();
    void ZoomOutClick();

protected:
    void changeEvent(QEvent* event) override;

private:
    void PaintRequested(QPrinter* printer);
    void PreviewChanged();
    void GotoPage(int page);
    // Prints on the default printer, or, where there is none, into a PDF file the user chooses.
    void PrintReport();

    std::shared_ptr<const TListReport> m_report;
    std::unique_ptr<QPrinter> m_printer;
    // Set while the preview builds its pages, until it reports them.
    bool m_pagesPending = false;
};

// The preview created last.
extern QPointer<TPrevForm> GPrevForm;

// Opens the preview for the request: created with the calling window as owner, stored in
// GPrevForm, shown.
TPrevForm* OpenListPreview(const TListPreviewRequest& request, QWidget* owner);

// Makes the preview reachable by the windows that print lists.
void RegisterListPreview();
