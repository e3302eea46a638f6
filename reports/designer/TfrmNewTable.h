#pragma once

#include <QDialog>

class QLineEdit;

// Rows and columns of a new table: digits, Backspace and Enter only.
class TfrmNewTable : public QDialog {
    Q_OBJECT

public:
    explicit TfrmNewTable(QWidget* owner = nullptr);

    QLineEdit* Edit1; // rows
    QLineEdit* Edit2; // columns

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};
