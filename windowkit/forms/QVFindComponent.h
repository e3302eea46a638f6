#pragma once

#include "framework/QVGlobal.h"

#include <QObject>
#include <QString>

// What a window's find components take from the window they sit on: the SQL dialect and the
// input method of its controls. The child component and the base forms set them on every
// component of this kind; the find dialogs derive from it.
class TQVFindComponent : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    TSqlType SqlType = urStandard;
    QString ImeName;
};
