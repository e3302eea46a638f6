#include "app/forms/QVDialog.h"

#include <QShowEvent>

void TQVDialog::showEvent(QShowEvent* event) {
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}
