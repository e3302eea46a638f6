#pragma once

#include "reports/designer/TTavrinForm.h"

#include <QSize>
#include <array>
#include <cstdint>
#include <memory>

class QPushButton;
class QSpinBox;
class TReportControl;

// The margins and the paper of a template file, written back into the file on OK when they
// changed; the preview window opens it through the engine and rebuilds its pages when Changed.
// The paper and orientation confirmed in "Setup" are the template's, its page theirs, grown
// where the paper is narrower than the table so that the template still prints whole.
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
    void setupPaper();
    void confirm();

    TReportControl* m_grid;
    QString m_fileName;
    // The paper settings and the page as the file holds them.
    std::array<std::int32_t, 4> m_loadedPaper{};
    QSize m_loadedPage;
};
