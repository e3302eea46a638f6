#pragma once

#include "reports/designer/TTavrinForm.h"

#include <cstdint>
#include <functional>

class QSpinBox;
class TReportControl;

// The designer's report properties: the four margins and the paper of the template in grid.
class TMarginkForm : public TTavrinForm {
    Q_OBJECT

public:
    static std::unique_ptr<TMarginkForm> CreateDialog(QWidget* owner, TReportControl* grid,
                                                      std::function<void()> fitView);
    // Shows the dialog for the designer's grid: 1 when OK applied the margins, else 2. fitView
    // lets the designer fit its view after the page size changed.
    static int Execute(QWidget* designer, TReportControl* grid, std::function<void()> fitView);

    // Millimetres and page pixels of the paper the grid uses without a printer (A4 as 758 x 1037),
    // rounded to the nearest whole number, halves to even.
    static int WidthToPixels(int millimetres);
    static int HeightToPixels(int millimetres);
    static int WidthToMillimetres(int pixels);
    static int HeightToMillimetres(int pixels);

    QSpinBox* LeftMargin;
    QSpinBox* TopMargin;
    QSpinBox* RightMargin;
    QSpinBox* BottomMargin;

    // "Setup": a paper of the user's size or the printer's standard paper.
    void SetupPaper();
    // Cancel, Esc or the window's close: the paper goes back to the remembered one.
    void reject() override;

private:
    TMarginkForm(QWidget* owner, TReportControl* grid, std::function<void()> fitView);
    void confirm();

    TReportControl* m_grid;
    std::function<void()> m_fitView;
    struct Paper {
        std::int32_t Size = 0, Orientation = 0, Length = 0, Width = 0;
        std::int32_t PageWidth = 0, PageHeight = 0;
    } m_remembered;
};

// The margin fields of both margin dialogs, and the check that the margins leave some of the
// page between them.
namespace TMarginFields {
QSpinBox* Create(QWidget* parent, const QString& objectName);
// False, after the prompt, when a margin is negative or two opposite ones cover the page.
bool Inside(QWidget* owner, int left, int top, int right, int bottom, int pageWidth, int pageHeight);
} // namespace TMarginFields
