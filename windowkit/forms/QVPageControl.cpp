/*
 * Asks for permission before the user changes the page. Once Init has put the event filter on the
 * tab bar, the mouse, key, wheel and shortcut events that could switch tabs go through mayChange,
 * and keyPressEvent does the same for the Ctrl page keys that reach the control itself. mayChange
 * runs PageChanging, and a refusal swallows the event, so the page stays.
 */
#include "windowkit/forms/QVPageControl.h"

#include "framework/QVFun.h"
#include "platform/data/TDataSource.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabBar>

TQVPageControl::TQVPageControl(QWidget* parent)
    : QTabWidget(parent) {}

void TQVPageControl::Init() {
    if (m_hooked)
        return;
    // keyPressEvent asks only when this is set, so the page keys are unchecked until Init has run.
    m_hooked = true;
    tabBar()->installEventFilter(this);
    tabBar()->setCursor(Qt::PointingHandCursor);
}

void TQVPageControl::PageChanging(bool& allowChange) {
    for (const QPointer<TDataSource>& source :
         {DataSource1, DataSource2, DataSource3, DataSource4, DataSource5, DataSource6, DataSource7}) {
        // A QPointer reads null once its data source is destroyed, so unset and deleted sources
        // are both skipped.
        if (source && source->DataSet() && source->DataSet()->Editing()) {
            ShowPrompt(QStringLiteral("必须先保存或取消新增的数据或修改后的数据"));
            allowChange = false;
            return;
        }
    }
    // With an empty master the window's handler is not asked: a change from page 0 is refused, one
    // from page 2 is allowed.
    if (QyMaster && QyMaster->IsEmpty()) {
        if (currentIndex() == 0) {
            ShowPrompt(QStringLiteral("没有主档数据记录，不能改变页面"));
            allowChange = false;
        }
        return;
    }
    if (OnChanging)
        OnChanging(allowChange);
}

bool TQVPageControl::mayChange() {
    bool allowChange = true;
    PageChanging(allowChange);
    return allowChange;
}

bool TQVPageControl::eventFilter(QObject* watched, QEvent* event) {
    if (watched != tabBar())
        return QTabWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const int index = tabBar()->tabAt(mouse->position().toPoint());
        // A press on the current tab, or beside the tabs where tabAt gives -1, changes no page and
        // so asks nothing. Returning true stops the event before the tab bar sees it, hence the
        // negation.
        if (mouse->button() == Qt::LeftButton && index >= 0 && index != currentIndex())
            return !mayChange();
        break;
    }
    case QEvent::KeyPress:
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Home:
        case Qt::Key_End:
            return !mayChange();
        default:
            break;
        }
        break;
    case QEvent::Wheel:
    case QEvent::Shortcut:
        return !mayChange();
    default:
        break;
    }
    return QTabWidget::eventFilter(watched, event);
}

void TQVPageControl::keyPressEvent(QKeyEvent* event) {
    const bool pageKey = (event->modifiers() & Qt::ControlModifier) &&
                         (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab ||
                          event->key() == Qt::Key_PageUp || event->key() == Qt::Key_PageDown);
    if (pageKey && m_hooked && !mayChange()) {
        // Accepting the refused key keeps it from travelling on to the parent widget.
        event->accept();
        return;
    }
    QTabWidget::keyPressEvent(event);
}
