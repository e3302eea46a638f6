#pragma once

#include <QRect>
#include <QString>
#include <QWidget>

// Creates a component of a window at its fixed position, named as the window names it, and
// owned by its parent.
template <typename T> T* PlaceWidget(QWidget* parent, const char* name, const QRect& geometry) {
    T* widget = new T(parent);
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(geometry);
    return widget;
}
