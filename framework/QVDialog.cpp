/*
 * Frames a dialog once, at construction, and runs FormShow ahead of QDialog's own show handling.
 */
#include "framework/QVDialog.h"

#include <QShowEvent>

TQVDialog::TQVDialog(QWidget* parent, Qt::WindowFlags flags)
    : QDialog(parent, flags) {
    FrameDialog(*this);
}

void TQVDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}
