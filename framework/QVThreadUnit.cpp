#include "framework/QVThreadUnit.h"

#include "framework/QVDialogFrame.h"
#include "framework/TQVThreadFormUnit.h"

#include <QApplication>
#include <QCoreApplication>
#include <QProgressBar>
#include <QStyle>
#include <exception>

void SetScreenCursor(Qt::CursorShape shape) {
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
    if (shape != Qt::ArrowCursor)
        QApplication::setOverrideCursor(shape);
}

namespace {

QProgressBar* progressBar(TThreadForm& form, int bar) {
    switch (bar) {
    case 0:
        return form.ProgressBar1;
    case 1:
        return form.ProgressBar2;
    default:
        return form.ProgressBar3;
    }
}

// An empty bar at a maximum of 0: Qt would show a busy bar for an empty range.
void setMaximum(QProgressBar* bar, int maximum) {
    bar->setRange(0, qMax(maximum, 1));
    bar->setValue(0);
}

} // namespace

TQVThread::TQVThread(QObject* owner)
    : QObject(owner) {}

TQVThread::~TQVThread() {
    if (m_form)
        Stop();
}

void TQVThread::Start() {
    if (Active)
        return;
    m_form = std::make_unique<TThreadForm>();
    for (int bar = 0; bar < 3; ++bar) {
        progressBar(*m_form, bar)->setVisible(m_bars[bar]);
        setMaximum(progressBar(*m_form, bar), m_max[bar]);
    }
    m_form->setWindowTitle(Caption);
    KeepOver(*m_form, qobject_cast<QWidget*>(parent()));
    // An outer height of 158 pixels: the window ends under the bars.
    const int frame = m_form->style()->pixelMetric(QStyle::PM_TitleBarHeight) +
                      2 * m_form->style()->pixelMetric(QStyle::PM_DefaultFrameWidth);
    m_form->resize(m_form->width(), 158 - frame);
    QCoreApplication::processEvents();
    m_form->Animate1->SetKind(Kind);
    m_form->Panel1->repaint();
    m_form->repaint();
    QCoreApplication::processEvents();
    // Showing is best effort: the operation goes on without a window when it fails.
    try {
        QCoreApplication::processEvents();
        m_form->Animate1->Start();
        m_form->show();
        m_form->raise();
        Active = true;
        SetScreenCursor(Qt::WaitCursor);
    } catch (const std::exception&) {
        Active = false;
        SetScreenCursor(Qt::ArrowCursor);
    }
}

void TQVThread::Stop() {
    m_form.reset();
    Active = false;
    SetScreenCursor(Qt::ArrowCursor);
}

void TQVThread::SetMax(int value) {
    if (m_form)
        setMaximum(m_form->ProgressBar1, value);
    else
        m_max[0] = value;
}

void TQVThread::SetPosition(int value) {
    if (m_form)
        m_form->ProgressBar1->setValue(value);
}

bool TQVThread::barShown(int bar) {
    if (!m_form)
        return false;
    StopRequested = m_form->StopRequest;
    return !progressBar(*m_form, bar)->isHidden();
}

void TQVThread::setBar(int bar, bool shown) {
    if (m_form)
        progressBar(*m_form, bar)->setVisible(shown);
    m_bars[bar] = shown;
}

bool TQVThread::ProgressBar1() {
    return barShown(0);
}

bool TQVThread::ProgressBar2() {
    return barShown(1);
}

bool TQVThread::ProgressBar3() {
    return barShown(2);
}

void TQVThread::SetProgressBar1(bool value) {
    setBar(0, value);
}

void TQVThread::SetProgressBar2(bool value) {
    setBar(1, value);
}

void TQVThread::SetProgressBar3(bool value) {
    setBar(2, value);
}
