#pragma once

#include <QDialog>

class QSpinBox;

// Into how many cells (2 to 50) the selected cell is split.
class TVSplitForm : public QDialog {
    Q_OBJECT

public:
    explicit TVSplitForm(QWidget* owner = nullptr);

    QSpinBox* VSplitCount;
};
