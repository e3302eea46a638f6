#pragma once

#include "framework/QVDialog.h"

class QLineEdit;

// Rows and columns of a new table: digits, Backspace and Enter only.
class TfrmNewTable : public TQVDialog {
    Q_OBJECT

public:
    explicit TfrmNewTable(QWidget* owner = nullptr);

    QLineEdit* Edit1; // rows
    QLineEdit* Edit2; // columns

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
