#include "reports/designer/TTavrinForm.h"

TTavrinForm::TTavrinForm(QWidget* owner, DialogTag)
    : QDialog(owner) {
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
}
