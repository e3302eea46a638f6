/*
 * Shows the pages an engine has prepared, one at a time, with paging, zoom, print, page set-up and
 * template editing. ShowPages takes the page buffers and runs the window modally; a page change
 * sets CurrentPage and calls ShowCurrentPage, which loads that page's buffer into ReportControl1.
 * Zoom commands change Zoom and then call applyZoom, which scales the control and places it on the
 * sheet. Printing, set-up and rebuilding are left to the engine in m_owner. The buffers are used
 * through plain pointers and not freed here.
 */
#include "reports/run/Preview.h"

#include "framework/QVDialogFrame.h"
#include "platform/gui/Colors.h"
#include "reports/run/TReportRunTime.h"
#include "windowkit/forms/QVGuards.h"

#include <QBuffer>
#include <QEvent>
#include <QFont>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QStatusBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

namespace {

constexpr TColor PreviewColour = 8421440;
// The lowest zoom in per cent for both zooming out and fitting. It also catches a zero or negative
// result of fit when the window is smaller than the space set aside.
constexpr int SmallestZoom = 10;

// A tool bar button with a caption a user reads at a glance and its hint as a tool tip, laid
// out left to right on the tool bar.
QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint) {
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoRaise(true);
    button->setText(caption);
    button->setToolTip(hint);
    button->setFixedHeight(25);
    parent->layout()->addWidget(button);
    return button;
}

void separator(QWidget* parent) {
    auto* bevel = new QFrame(parent);
    bevel->setFrameShape(QFrame::VLine);
    bevel->setFrameShadow(QFrame::Sunken);
    bevel->setFixedHeight(25);
    parent->layout()->addWidget(bevel);
}

} // namespace

TPreviewForm::TPreviewForm(TReportRunTime* owner)
    // Over the window that asked for the report: the engine's owner.
    : QDialog(DialogOwner(qobject_cast<QWidget*>(owner ? owner->parent() : nullptr)))
    , m_owner(owner) {
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("打印预览"));
    setWindowFlag(Qt::WindowMaximizeButtonHint);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, TColorToQColor(PreviewColour));
    setPalette(palette);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(32);
    Panel1->setAutoFillBackground(true);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, QColor(212, 208, 200));
    Panel1->setPalette(panelPalette);
    // Created with Panel1 as parent, which installs it as the panel's layout. It has to exist
    // before the first toolButton or separator call.
    auto* tools = new QHBoxLayout(Panel1);
    tools->setContentsMargins(12, 3, 12, 3);
    tools->setSpacing(2);
    PrintBtn = toolButton(Panel1, "PrintBtn", QStringLiteral("打印"), QStringLiteral("打印"));
    SpeedButton1 = toolButton(Panel1, "SpeedButton1", QStringLiteral("打印设置"), QStringLiteral("打印设置"));
    // The print and its set-up are every user's of the preview.
    NameRoad(PrintBtn, {});
    NameRoad(SpeedButton1, {});
    SpeedButton2 = toolButton(Panel1, "SpeedButton2", QStringLiteral("中止打印"), QStringLiteral("中止打印"));
    // Stopping is possible only during a print, so PrintBtnClick switches this button on and off.
    SpeedButton2->setEnabled(false);
    separator(Panel1);
    SpeedButton3 =
        toolButton(Panel1, "SpeedButton3", QStringLiteral("适合窗口"), QStringLiteral("最适合的宿放比例"));
    SpeedButton4 = toolButton(Panel1, "SpeedButton4", QStringLiteral("放大"), QStringLiteral("放大"));
    SpeedButton5 = toolButton(Panel1, "SpeedButton5", QStringLiteral("缩小"), QStringLiteral("缩小"));
    PrevPageBtn = toolButton(Panel1, "PrevPageBtn", QStringLiteral("上一页"), QStringLiteral("上一页"));
    PrevPageBtn->setEnabled(false);
    NextPageBtn = toolButton(Panel1, "NextPageBtn", QStringLiteral("下一页"), QStringLiteral("下一页"));
    But1 = toolButton(Panel1, "But1", QStringLiteral("第一页"), QStringLiteral("第一页"));
    But1->setEnabled(false);
    But2 = toolButton(Panel1, "But2", QStringLiteral("最后一页"), QStringLiteral("最后一页"));
    separator(Panel1);
    EditEptk = toolButton(Panel1, "EditEptk", QStringLiteral("修改模板"), QStringLiteral("修改模板"));
    CloseBtn = toolButton(Panel1, "CloseBtn", QStringLiteral("关闭"), QStringLiteral("关闭"));
    QFont bold(QStringLiteral("宋体"));
    bold.setBold(true);
    CloseBtn->setFont(bold);
    tools->addStretch(1);

    ScrollBox1 = new QScrollArea(this);
    ScrollBox1->setObjectName(QStringLiteral("ScrollBox1"));
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    ScrollBox1->viewport()->setAutoFillBackground(false);
    // Made without a parent because setWidget hands it to the scroll area. The page control sits
    // on this sheet, and centre sizes the sheet so that the scroll bars cover the page and its
    // margins.
    m_sheet = new QWidget;
    m_sheet->setAutoFillBackground(false);
    ScrollBox1->setWidget(m_sheet);
    ReportControl1 = new TReportControl(m_sheet);
    ReportControl1->setObjectName(QStringLiteral("ReportControl1"));
    ReportControl1->DesignerEdit = false;
    // Lets eventFilter see mouse releases on the page and keep Zoom in step with the control.
    ReportControl1->installEventFilter(this);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    StatusText = new QLabel(StatusBar1);
    StatusText->setObjectName(QStringLiteral("StatusText"));
    StatusText->setAlignment(Qt::AlignCenter);
    StatusText->setFixedWidth(150);
    StatusBar1->addWidget(StatusText);

    auto* margins = new QHBoxLayout;
    margins->setContentsMargins(15, 0, 14, 0);
    margins->addWidget(ScrollBox1);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(Panel1);
    layout->addLayout(margins, 1);
    layout->addWidget(StatusBar1);

    connect(PrintBtn, &QToolButton::clicked, this, &TPreviewForm::PrintBtnClick);
    connect(SpeedButton1, &QToolButton::clicked, this, &TPreviewForm::SpeedButton1Click);
    connect(SpeedButton2, &QToolButton::clicked, this, &TPreviewForm::SpeedButton2Click);
    connect(SpeedButton3, &QToolButton::clicked, this, &TPreviewForm::SpeedButton3Click);
    connect(SpeedButton4, &QToolButton::clicked, this, &TPreviewForm::SpeedButton4Click);
    connect(SpeedButton5, &QToolButton::clicked, this, &TPreviewForm::SpeedButton5Click);
    connect(PrevPageBtn, &QToolButton::clicked, this, &TPreviewForm::PrevPageBtnClick);
    connect(NextPageBtn, &QToolButton::clicked, this, &TPreviewForm::NextPageBtnClick);
    connect(But1, &QToolButton::clicked, this, &TPreviewForm::But1Click);
    connect(But2, &QToolButton::clicked, this, &TPreviewForm::But2Click);
    connect(EditEptk, &QToolButton::clicked, this, &TPreviewForm::EditEptkClick);
    connect(CloseBtn, &QToolButton::clicked, this, &QDialog::close);
    // Column widths changed on the page are written into the current page's buffer. Otherwise they
    // would be gone once the user turned the page and came back, since ShowCurrentPage loads from
    // the buffer.
    connect(ReportControl1, &TReportControl::WidthsRecorded, this, [this] {
        if (QBuffer* stream = GetPageStream(CurrentPage))
            ReportControl1->ApplyWidthsToStream(*stream);
    });

    resize(715, 550);
    // Starting values for a form without pages. SpeedButton3Click then replaces Zoom with the
    // fitting one, and it needs the control and the sheet built above.
    PageCount = 1;
    CurrentPage = 1;
    Zoom = 75;
    SpeedButton3Click();
}

TPreviewForm::~TPreviewForm() = default;

// The flag goes up before ShowCurrentPage so that the page count is taken from the new list. exec
// returns when the window closes; after that GetPageStream gives null and no widths are written to
// the buffers.
void TPreviewForm::ShowPages(const QList<QBuffer*>& pages) {
    SetPages(pages);
    m_pagesShown = true;
    ShowCurrentPage();
    setWindowState(windowState() | Qt::WindowMaximized);
    exec();
    m_pagesShown = false;
}

void TPreviewForm::SetPages(const QList<QBuffer*>& pages) {
    m_pages = pages;
}

// Pages count from 1 and the list from 0: of three pages, n = 3 gives index 2, while 0 and 4 give
// null.
QBuffer* TPreviewForm::GetPageStream(int n) const {
    if (!m_pagesShown || n < 1 || n > m_pages.size())
        return nullptr;
    return m_pages.at(n - 1);
}

// Brings buttons, status text and control in line with CurrentPage. A number past the end is
// pulled back, so page 5 of 3 becomes 3. With an empty list both numbers become 0, the four paging
// buttons are off and nothing is loaded.
void TPreviewForm::ShowCurrentPage() {
    // Taken before the load, because the template brings its own page settings; it is set again
    // afterwards so that turning a page keeps the zoom.
    const int zoom = ReportControl1->Page().Zoom;
    if (m_pagesShown)
        PageCount = int(m_pages.size());
    if (CurrentPage > PageCount)
        CurrentPage = PageCount;
    PrevPageBtn->setEnabled(CurrentPage > 1);
    But1->setEnabled(CurrentPage > 1);
    NextPageBtn->setEnabled(CurrentPage < PageCount);
    But2->setEnabled(CurrentPage < PageCount);
    StatusText->setText(QStringLiteral("第%1／%2页").arg(CurrentPage).arg(PageCount));
    // Painting is held back until the page is loaded, scaled and placed, so the steps between are
    // not seen.
    setUpdatesEnabled(false);
    if (QBuffer* stream =
            CurrentPage >= 1 && CurrentPage <= m_pages.size() ? m_pages.at(CurrentPage - 1) : nullptr)
        ReportControl1->LoadTemplate(*stream, 0);
    ReportControl1->SetZoom(zoom);
    SetEditEnabled(m_editing);
    SetEditButtonVisible(m_editButton);
    centre();
    setUpdatesEnabled(true);
}

void TPreviewForm::SetPrintLook(bool on) {
    ReportControl1->PrintLook = on;
    ReportControl1->update();
}

// Switches the whole page control and remembers the state, which ShowCurrentPage and window
// activation apply again.
void TPreviewForm::SetEditEnabled(bool on) {
    ReportControl1->setEnabled(on);
    m_editing = on;
}

void TPreviewForm::SetEditButtonVisible(bool on) {
    EditEptk->setVisible(on);
    m_editButton = on;
}

bool TPreviewForm::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        SetEditEnabled(m_editing);
        SetEditButtonVisible(m_editButton);
    }
    return QDialog::event(event);
}

// A new window size fits the page again, so a zoom chosen by hand does not outlast a resize.
void TPreviewForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    fit();
    applyZoom();
}

// Only the form's own number is changed here, and the event still goes on to the control. The next
// zoom-in after such a click therefore gives 110, not a step from the old value.
bool TPreviewForm::eventFilter(QObject* watched, QEvent* event) {
    // A click on a zoomed page shows it at 100 per cent; the window follows the control.
    if (watched == ReportControl1 && event->type() == QEvent::MouseButtonRelease)
        Zoom = 100;
    return QDialog::eventFilter(watched, event);
}

void TPreviewForm::PrevPageBtnClick() {
    if (CurrentPage > 1) {
        --CurrentPage;
        ShowCurrentPage();
    }
}

void TPreviewForm::NextPageBtnClick() {
    if (CurrentPage < PageCount) {
        ++CurrentPage;
        ShowCurrentPage();
    }
}

// Loads page 1 even when it is already showing. SpeedButton1Click and EditEptkClick rely on this
// to show the page afresh after a change.
void TPreviewForm::But1Click() {
    CurrentPage = 1;
    ShowCurrentPage();
}

void TPreviewForm::But2Click() {
    CurrentPage = PageCount;
    ShowCurrentPage();
}

void TPreviewForm::SpeedButton4Click() {
    ReportControl1->FreeEdit();
    Zoom += 10;
    applyZoom();
}

void TPreviewForm::SpeedButton5Click() {
    ReportControl1->FreeEdit();
    // Steps of 10 with a floor: 75 gives 65, and 15 gives 10.
    Zoom = std::max(SmallestZoom, Zoom - 10);
    applyZoom();
}

void TPreviewForm::SpeedButton3Click() {
    ReportControl1->FreeEdit();
    fit();
    applyZoom();
}

// Finds the largest zoom up to 100 at which the page fits both ways, with 110 pixels of height and
// 170 of width set aside. For a window of 715 by 550 and a page of 800 by 1100, the height allows
// 440 * 100 / 1100 = 40 and the width 545 * 100 / 800 = 68, so Zoom is 40. A page that already
// fits is not enlarged.
void TPreviewForm::fit() {
    // At least 1, so that a page without a size cannot cause a division by zero.
    const int pageWidth = std::max(1, int(ReportControl1->Page().PageWidth));
    const int pageHeight = std::max(1, int(ReportControl1->Page().PageHeight));
    const QSize window = frameGeometry().size();
    const int heightZoom =
        pageHeight > window.height() - 110 ? int((window.height() - 110) * 100.0 / pageHeight) : 100;
    const int widthZoom =
        pageWidth > window.width() - 170 ? int((window.width() - 170) * 100.0 / pageWidth) : 100;
    Zoom = std::max(SmallestZoom, std::min(heightZoom, widthZoom));
}

// The control is hidden while it changes size and place. SetZoom has to come before centre, which
// reads the control's new width and height.
void TPreviewForm::applyZoom() {
    ReportControl1->hide();
    ReportControl1->SetZoom(Zoom);
    centre();
    ReportControl1->show();
}

// Centres a page smaller than the window and gives a larger one fixed margins. In a form 715 wide,
// a page of 400 starts at (715 - 400 - 20) / 2 = 147, and one of 700 at 23. In a height of 550, a
// page of 300 starts at 80, and one of 500 at 10.
void TPreviewForm::centre() {
    const int clientWidth = width();
    const int controlWidth = ReportControl1->width();
    const int controlHeight = ReportControl1->height();
    const int left = controlWidth < clientWidth - 20 ? (clientWidth - controlWidth - 20) / 2 : 23;
    const int centred = (height() - 110 - controlHeight) / 2 + 10;
    const int top = centred > 10 ? centred : 10;
    ReportControl1->move(left, top);
    // The sheet fills at least the viewport and otherwise ends 10 pixels beyond the page, so its
    // right and lower edges can be scrolled into view.
    m_sheet->resize(std::max(ScrollBox1->viewport()->width(), left + controlWidth + 10),
                    std::max(ScrollBox1->viewport()->height(), top + controlHeight + 10));
}

void TPreviewForm::PrintBtnClick() {
    SpeedButton2->setEnabled(true);
    m_owner->PrintReport(false);
    SpeedButton2->setEnabled(false);
}

void TPreviewForm::SpeedButton2Click() {
    // The button goes off once the engine reports the abort; if it reports false, the button stays
    // on for another try.
    SpeedButton2->setEnabled(!m_owner->AbortPrinting());
}

void TPreviewForm::SpeedButton1Click() {
    // An accepted set-up shows the report from page 1. The fit is done in either case, as the
    // paper size may have changed.
    if (m_owner->ChangePageSetup())
        But1Click();
    SpeedButton3Click();
}

void TPreviewForm::EditEptkClick() {
    if (!TReportRunTime::Designer || !MayUseServedRight(this, rcPrint))
        return;
    // The designer is given the buffer of the page on view, or null outside ShowPages. The rebuild
    // follows when it returns, and page 1 is shown because the old page number may no longer match
    // the content.
    TReportRunTime::Designer(*m_owner, this, GetPageStream(CurrentPage));
    m_owner->RebuildPreview();
    But1Click();
}
