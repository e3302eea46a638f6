#pragma once

#include "windowkit/forms/QVAppPopFormUnit.h"
#include "windowkit/forms/QVWindowRegistry.h"

class TQV3DLabel;

// The terms of the students list's current student: a window of a later subsystem, which the
// students list opens through its scores button without knowing the window's class.
class TStudentTermsForm : public TQVAppPopForm {
    Q_OBJECT

public:
    explicit TStudentTermsForm(const TLinkRequest& request, QWidget* owner = nullptr);

    TQV3DLabel* Label24;
    // What the students list handed over.
    const TLinkRequest Request;

protected:
    void FormShow() override;
};

// Registers the window with the program's table of windows, as the window's subsystem does in
// its Register…Windows function.
void RegisterStudentTermsWindow();
