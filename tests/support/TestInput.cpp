#include "tests/support/TestInput.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QToolBar>
#include <QWindow>

namespace TestInput {

void typeText(QWidget* widget, const QString& text) {
    widget->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(widget, &event);
}

void typeInto(QWidget* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    typeText(edit, text);
}

void press(QWidget* window, Qt::Key key, Qt::KeyboardModifiers modifiers) {
    QWidget* target = QApplication::focusWidget();
    const bool inWindow = target && (target == window || window->isAncestorOf(target));
    QTest::keyClick(inWindow ? target : window, key, modifiers);
}

void rightClick(QWidget* widget, QPoint point) {
    QWindow* window = widget->window()->windowHandle();
    QVERIFY2(window, qPrintable(widget->objectName()));
    const QPoint inWindow = widget->mapTo(widget->window(), point);
    QTest::mousePress(window, Qt::RightButton, {}, inWindow);
    QTest::mouseRelease(window, Qt::RightButton, {}, inWindow);
}

void click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

void clickButton(QWidget* window, const QString& objectName) {
    click(part<QAbstractButton>(window, objectName));
}

void clickBox(QCheckBox* box) {
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

void pick(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    combo->showPopup();
    QAbstractItemView* view = combo->view();
    QVERIFY(QTest::qWaitForWindowExposed(view->window()));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualRect(view->model()->index(index, 0)).center());
    QCOMPARE(combo->currentText(), text);
}

void choose(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    if (combo->isEditable()) {
        combo->setEditText(QString());
        typeText(combo, text);
        QCOMPARE(combo->currentText(), text);
        return;
    }
    combo->setFocus();
    QTest::keyClick(combo, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(combo->currentText(), text);
}

void clickItem(QListWidget* list, const QString& text) {
    const QList<QListWidgetItem*> items = list->findItems(text, Qt::MatchExactly);
    QVERIFY2(!items.isEmpty(), qPrintable(text));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(items.first()).center());
}

void clickItem(QListWidget* list, int row) {
    QVERIFY2(row >= 0 && row < list->count(), qPrintable(QString::number(row)));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
}

void clickRow(QAbstractItemView* view, int row, int column) {
    const QModelIndex index = view->model()->index(row, column);
    QVERIFY2(index.isValid(), qPrintable(QString::number(row)));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

void doubleClickRow(QAbstractItemView* view, int row, int column) {
    clickRow(view, row, column);
    const QModelIndex index = view->model()->index(row, column);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(index).center());
}

QLineEdit* textBox(QWidget* control) {
    if (auto* combo = qobject_cast<QComboBox*>(control))
        return combo->lineEdit();
    return qobject_cast<QLineEdit*>(control);
}

bool shownOnBar(QToolBar* bar, QWidget* widget) {
    for (QAction* action : bar->actions()) {
        if (bar->widgetForAction(action) == widget)
            return action->isVisible();
    }
    return false;
}

void dragOnTitles(QHeaderView* titles, QPoint from, QPoint to) {
    QWidget* row = titles->viewport();
    QTest::mousePress(row, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, row->mapToGlobal(at), Qt::NoButton, Qt::LeftButton, {});
        QApplication::sendEvent(row, &move);
    }
    QTest::mouseRelease(row, Qt::LeftButton, {}, to);
}

void dragColumnEdge(QHeaderView* titles, int column, int dx) {
    const int edge = titles->sectionViewportPosition(column) + titles->sectionSize(column) - 1;
    const int y = titles->height() / 2;
    dragOnTitles(titles, QPoint(edge, y), QPoint(edge + dx, y));
}

} // namespace TestInput
