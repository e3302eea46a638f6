#pragma once

#include "framework/QVDialog.h"

#include <QStringList>

class QLabel;
class QProgressBar;
class QPushButton;

// The repair window: it copies the database folder aside, then verifies every table and
// rebuilds the database from the rows that can be read, table by table under its own progress
// bar, and lists the tables that could not be carried over whole.
class TDataRebuildForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TDataRebuildForm(QWidget* parent = nullptr);

    QLabel* Label3;
    QLabel* Label1;
    QLabel* Label2;
    QProgressBar* PBProgressBar;
    QPushButton* Button_ok;
    QPushButton* Button_Close;

    // Copies the database folder into a folder the user chooses; true when the copy is whole.
    bool BackupData();
    // Rebuilds every table; the tables that lost rows or their structure are listed at the end.
    void RebuildTables();

    void Button_okClick();
    void Button_CloseClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void addError(const QString& line);
    void showErrors();

    QStringList m_errors;
};
