#include "framework/TQVThreadFormUnit.h"

#include "framework/QVAnimate.h"
#include "framework/QVPlaceWidget.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>

namespace {

QProgressBar* bar(QWidget* parent, const char* name, int top) {
    auto* progress = PlaceWidget<QProgressBar>(parent, name, QRect(8, top, 337, 18));
    progress->setTextVisible(false);
    progress->setRange(0, 1);
    progress->setValue(0);
    progress->hide();
    return progress;
}

} // namespace

TThreadForm::TThreadForm(QWidget* parent)
    : TQVDialog(parent, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ThreadForm"));
    setWindowTitle(QStringLiteral("提示窗口"));
    setModal(false);
    resize(355, 169);
    Panel1 = PlaceWidget<QFrame>(this, "Panel1", QRect(0, 0, 355, 169));
    Panel1->setFrameShape(QFrame::Panel);
    Panel1->setFrameShadow(QFrame::Raised);
    Animate1 = PlaceWidget<TAnimate>(Panel1, "Animate1", QRect(8, 12, 337, 45));
    ProgressBar3 = bar(Panel1, "ProgressBar3", 66);
    ProgressBar2 = bar(Panel1, "ProgressBar2", 86);
    ProgressBar1 = bar(Panel1, "ProgressBar1", 106);
    button_close = PlaceWidget<QPushButton>(this, "button_close", QRect(139, 129, 76, 27));
    button_close->setText(QStringLiteral("停止"));
    button_close->setCursor(Qt::PointingHandCursor);
    button_close->raise();
    connect(button_close, &QPushButton::clicked, this, &TThreadForm::button_closeClick);
}

TThreadForm* TThreadForm::Showing() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* progress = qobject_cast<TThreadForm*>(window); progress && progress->isVisible())
            return progress;
    }
    return nullptr;
}

void TThreadForm::button_closeClick() {
    StopRequest = true;
}

void TThreadForm::closeEvent(QCloseEvent* event) {
    button_closeClick();
    event->ignore();
}

void TThreadForm::FormShow() {
    StopRequest = false;
    setCursor(Qt::ArrowCursor);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}
