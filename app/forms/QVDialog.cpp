#include "app/forms/QVDialog.h"

#include <QShowEvent>

TQVDialog::TQVDialog(QWidget* parent, TCloseBox closeBox)
    : QDialog(parent) {
    FrameDialog(*this, closeBox);
}

void TQVDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}
