/*
 * Builds a fixed-size dialog with a tree above two buttons, in which confirming by button, Enter
 * or double click ends in the Button_okClick of the derived picker.
 */
#include "windowkit/forms/QVTreePickForm.h"

#include "framework/QVModalResult.h"
#include "framework/QVTreeView.h"

#include <QPushButton>

TQVTreePickForm::TQVTreePickForm(QWidget* parent)
    : TQVDialog(parent) {
    setFixedSize(417, 488);
    QVTreeView = new TQVTreeView(this);
    QVTreeView->setObjectName(QStringLiteral("QVTreeView"));
    QVTreeView->setGeometry(0, 0, 417, 441);
    // Keeps the double click free for choosing, even on nodes flagged as editable.
    QVTreeView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Button_ok = new QPushButton(QStringLiteral("确定"), this);
    Button_ok->setObjectName(QStringLiteral("Button_ok"));
    Button_ok->setGeometry(128, 454, 75, 25);
    Button_ok->setAutoDefault(false);
    // Enter chooses the selected node, as in the program's other choosers.
    Button_ok->setDefault(true);
    Button_Close = new QPushButton(QStringLiteral("关闭"), this);
    Button_Close->setObjectName(QStringLiteral("Button_Close"));
    Button_Close->setGeometry(214, 454, 75, 25);
    // With auto-default on, this button would become the default while it has the focus, and Enter
    // would cancel.
    Button_Close->setAutoDefault(false);

    // Button_okClick is pure virtual here, so it may run only later, from the signal, and not from
    // this constructor.
    connect(Button_ok, &QPushButton::clicked, this, [this] { Button_okClick(); });
    connect(Button_Close, &QPushButton::clicked, this, [this] { done(mrCancel); });
    connect(QVTreeView, &QTreeWidget::itemDoubleClicked, this, [this] { Button_okClick(); });
}
