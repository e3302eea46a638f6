#include "framework/QVScreenFit.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QLayout>
#include <QRect>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace {

// The scrolled inside a window takes when the screen cannot show the whole of it.
const QString FittedArea = QStringLiteral("ScreenFitArea");

bool frameless(const QWidget& window) {
    return window.windowFlags().testFlag(Qt::FramelessWindowHint);
}

// The frame the manager has put round a window that has been framed; none before.
// (The window system's own answer: the widget's copy of it is renewed only when the window moves.)
QMargins framedBy(const QWidget& window) {
    const QWindow* handle = window.testAttribute(Qt::WA_WState_Created) ? window.windowHandle() : nullptr;
    return handle ? handle->frameMargins() : QMargins();
}

// The windows that fit: the program's own windows and dialogs, not menus, tips or splashes.
bool fitted(const QWidget& window) {
    if (!window.isWindow() ||
        window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen | Qt::WindowMinimized))
        return false;
    const Qt::WindowType type = window.windowType();
    return type == Qt::Window || type == Qt::Dialog;
}

QScreen* screenFor(const QWidget& window, const QRect& frame) {
    if (QScreen* screen = QGuiApplication::screenAt(frame.center()))
        return screen;
    if (QScreen* screen = window.screen())
        return screen;
    return QGuiApplication::primaryScreen();
}

// The frame moved as little as keeps it on the area; a frame larger than the area keeps its top
// left corner there, so that the title bar and the start of the window show.
QRect keptOn(QRect frame, const QRect& area) {
    frame.moveLeft(std::max(area.left(), std::min(frame.left(), area.right() + 1 - frame.width())));
    frame.moveTop(std::max(area.top(), std::min(frame.top(), area.bottom() + 1 - frame.height())));
    return frame;
}

// Puts the window's controls into a scrolled inside as large as the window was made, so that a
// smaller window shows all of them by scrolling. Done once; a window laid out by a layout takes
// its layout with it.
void scrollInside(QWidget& window, QSize made) {
    if (window.findChild<QScrollArea*>(FittedArea, Qt::FindDirectChildrenOnly))
        return;
    auto* area = new QScrollArea(&window);
    area->setObjectName(FittedArea);
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    // The focus stays with the window's controls; the area only scrolls to the one that has it.
    area->setFocusPolicy(Qt::NoFocus);
    auto* inside = new QWidget;
    inside->setObjectName(QStringLiteral("ScreenFitInside"));
    inside->setMinimumSize(made);
    if (QLayout* layout = window.layout())
        inside->setLayout(layout);
    for (QWidget* child : window.findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly)) {
        if (child == area || child->isWindow())
            continue;
        const bool hidden = child->isHidden();
        const QRect place = child->geometry();
        child->setParent(inside);
        child->setGeometry(place);
        child->setVisible(!hidden);
    }
    area->setWidget(inside);
    auto* whole = new QVBoxLayout(&window);
    whole->setContentsMargins(0, 0, 0, 0);
    whole->addWidget(area);
    area->show();
    // The control the focus moves to comes into sight, by Tab, Enter or a click alike.
    QObject::connect(qApp, &QApplication::focusChanged, area, [area, inside](QWidget*, QWidget* now) {
        if (now && inside->isAncestorOf(now))
            area->ensureWidgetVisible(now);
    });
}

void fitAt(QWidget& window, QPoint place, const QMargins& margins);

// A window placed before the manager framed it is fitted again where its frame was meant to stand
// once the frame is known: the frame the fitting counted on may be another than the manager's (a
// window the user may size has a grip along its foot).
class FramePending final : public QObject {
public:
    FramePending(QWidget& window, QPoint place)
        : QObject(&window)
        , m_window(window)
        , m_place(place) {
        setObjectName(QStringLiteral("FramePending"));
        window.installEventFilter(this);
    }

    void aim(QPoint place) { m_place = place; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (watched == &m_window && type == QEvent::Paint && !framedBy(m_window).isNull()) {
            m_window.removeEventFilter(this);
            deleteLater();
            fitAt(m_window, m_place, framedBy(m_window));
        }
        return false;
    }

private:
    QWidget& m_window;
    QPoint m_place;
};

// Gives the window the inside that goes with its frame there; a window not framed yet is placed
// again once it is.
void setFrame(QWidget& window, const QRect& frame, const QMargins& margins) {
    window.setGeometry(frame.marginsRemoved(margins));
    if (!framedBy(window).isNull() || frameless(window))
        return;
    if (auto* pending = dynamic_cast<FramePending*>(
            window.findChild<QObject*>(QStringLiteral("FramePending"), Qt::FindDirectChildrenOnly)))
        pending->aim(frame.topLeft());
    else
        new FramePending(window, frame.topLeft());
}

// Makes the window no larger than the screen's available area holds with that frame round it,
// and stands its frame with its corner at place, or as near to it as keeps the frame on the area.
void fitAt(QWidget& window, QPoint place, const QMargins& margins) {
    QRect frame(place, window.size().grownBy(margins));
    const QRect area = screenFor(window, frame)->availableGeometry();
    const QSize room = area.size().shrunkBy(margins);
    const QSize made = window.size();
    if (made.width() > room.width() || made.height() > room.height()) {
        const QSize smaller = made.boundedTo(room);
        scrollInside(window, made);
        // A window of one size keeps one size, the smaller one.
        if (window.minimumSize() == window.maximumSize())
            window.setMaximumSize(smaller);
        window.setMinimumSize(window.minimumSize().boundedTo(smaller));
        frame.setSize(smaller.grownBy(margins));
    }
    setFrame(window, keptOn(frame, area), margins);
}

} // namespace

QMargins FrameMargins(const QWidget& window) {
    if (frameless(window))
        return {};
    if (const QMargins own = framedBy(window); !own.isNull())
        return own;
    QMargins widest;
    for (const QWidget* other : QApplication::topLevelWidgets()) {
        if (other == &window || !other->isVisible() || frameless(*other) || !fitted(*other))
            continue;
        const QMargins frame = framedBy(*other);
        widest = QMargins(std::max(widest.left(), frame.left()), std::max(widest.top(), frame.top()),
                          std::max(widest.right(), frame.right()), std::max(widest.bottom(), frame.bottom()));
    }
    if (!widest.isNull())
        return widest;
    const int border = window.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &window);
    const int title = window.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &window);
    return {border, title + border, border, border};
}

void FitOnScreen(QWidget& window) {
    if (!fitted(window))
        return;
    const QMargins margins = FrameMargins(window);
    // Where the window asked its frame to stand: where it stood once it has been framed, where it
    // was moved to, else over its owner or in the middle of the screen.
    QRect frame = window.geometry().marginsAdded(margins);
    if (!framedBy(window).isNull() || window.testAttribute(Qt::WA_Moved)) {
        frame.moveTopLeft(window.pos());
    } else {
        const QWidget* owner = window.parentWidget() ? window.parentWidget()->window() : nullptr;
        const QScreen* screen = screenFor(window, frame);
        frame.moveCenter(owner && owner->isVisible() ? owner->frameGeometry().center()
                                                     : screen->availableGeometry().center());
    }
    // A window not yet framed is given its inside's place: Qt would put the inside of a window
    // it has made, not its frame, where the window was moved, and the title bar above the screen.
    fitAt(window, frame.topLeft(), margins);
}

void PlaceOnScreen(QWidget& window, QPoint framePlace) {
    fitAt(window, framePlace, FrameMargins(window));
}
