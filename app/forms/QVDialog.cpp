/*
 * Frames the dialog once at construction and runs FormShow before Qt's show handling.
 */
#include "app/forms/QVDialog.h"

#include <QShowEvent>

TQVDialog::TQVDialog(QWidget* parent)
    : QDialog(parent) {
    FrameDialog(*this);
}

void TQVDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}
