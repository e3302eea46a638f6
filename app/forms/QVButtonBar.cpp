/*
 * Builds the button bar under a list: CentredButtonBar lays out a frame in its holder, and
 * BarButton then appends buttons to the layout made there.
 */
#include "app/forms/QVButtonBar.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QToolButton>

QFrame* NamedPanel(QWidget* parent, const char* name) {
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    return frame;
}

QFrame* CentredButtonBar(QWidget* holder, const char* name) {
    // The holder must have no layout yet, since Qt does not replace an existing one.
    auto* outer = new QHBoxLayout(holder);
    outer->setContentsMargins(0, 0, 0, 0);
    QFrame* bar = NamedPanel(holder, name);
    outer->addStretch(1);
    outer->addWidget(bar);
    outer->addStretch(1);
    auto* buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    return bar;
}

QToolButton* BarButton(QFrame* bar, const char* name, const QString& caption) {
    auto* button = new QToolButton(bar);
    // Needs the layout that CentredButtonBar installs; a frame fresh from NamedPanel has none.
    bar->layout()->addWidget(button);
    button->setObjectName(QLatin1String(name));
    button->setText(caption);
    button->setToolButtonStyle(Qt::ToolButtonTextOnly);
    button->setAutoRaise(true);
    button->setEnabled(false);
    return button;
}
