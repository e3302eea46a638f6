#pragma once

#include "reports/control/TReportControl.h"

#include <QDialog>
#include <QList>

class QBuffer;
class QFrame;
class QLabel;
class QScrollArea;
class QStatusBar;
class QToolButton;
class QWidget;
class TReportRunTime;

// The preview of the pages a report engine built: one page at a time in a grid control, with
// page moves, zoom, fitting the page to the window, print, page set-up, stopping a print and,
// where the engine allows it, editing the template. Every command that needs the engine goes
// to the engine that opened the window.
class TPreviewForm : public QDialog {
    Q_OBJECT

public:
    explicit TPreviewForm(TReportRunTime* owner);
    ~TPreviewForm() override;

    QWidget* Panel1;
    QToolButton* PrintBtn;
    QToolButton* SpeedButton1;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton5;
    QToolButton* PrevPageBtn;
    QToolButton* NextPageBtn;
    QToolButton* But1;
    QToolButton* But2;
    QToolButton* EditEptk;
    QToolButton* CloseBtn;
    QScrollArea* ScrollBox1;
    TReportControl* ReportControl1;
    QStatusBar* StatusBar1;
    QLabel* StatusText;

    int Zoom = 75;
    int CurrentPage = 1;
    int PageCount = 1;
    // The engine's writing-pass result, which the grid control's width recording reads.
    int Tag = 0;

    void ShowPages(const QList<QBuffer*>& pages);
    void SetPages(const QList<QBuffer*>& pages);
    void ShowCurrentPage();
    void SetPrintLook(bool on);
    void SetEditEnabled(bool on);
    void SetEditButtonVisible(bool on);
    // The stream of page n (from 1) while the pages are shown.
    QBuffer* GetPageStream(int n) const;

    void PrevPageBtnClick();
    void NextPageBtnClick();
    void But1Click();
    void But2Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void SpeedButton3Click();
    void PrintBtnClick();
    void SpeedButton2Click();
    void SpeedButton1Click();
    void EditEptkClick();

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fit();
    void applyZoom();
    void centre();

    TReportRunTime* m_owner;
    QWidget* m_sheet;
    bool m_pagesShown = false;
    QList<QBuffer*> m_pages;
    bool m_editing = false;
    bool m_editButton = false;
};
