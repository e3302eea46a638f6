#pragma once

#include "reports/designer/TTavrinForm.h"

#include <memory>

class QPushButton;
class QSpinBox;
class TReportControl;

// The margins of a template file, written back into the file on OK; the preview window
// opens it through the engine and rebuilds its pages when Changed.
class TMarginForm : public TTavrinForm {
    Q_OBJECT

public:
    static std::unique_ptr<TMarginForm> CreateForFile(QWidget* owner, const QString& fileName);

    bool Changed = false;
    QSpinBox* LeftMargin;
    QSpinBox* TopMargin;
    QSpinBox* RightMargin;
    QSpinBox* BottomMargin;
    QPushButton* OKBtn;

    // Loads the file into the hidden grid; false, with OK disabled, when it cannot be read,
    // so that the file is never overwritten by an empty template.
    bool LoadTemplate(const QString& fileName);

private:
    TMarginForm(QWidget* owner);
    void confirm();

    TReportControl* m_grid;
    QString m_fileName;
};
