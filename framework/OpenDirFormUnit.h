#pragma once

#include "framework/QVDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QToolButton;

// The folder chooser's window: a drive list, the current path's folders from the root down
// followed by its sub-folders, and the full path of the chosen entry.
class TDirOpenForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TDirOpenForm(QWidget* parent = nullptr);

    QLabel* Label1 = nullptr;
    QComboBox* DriveComboBox1 = nullptr;
    QToolButton* SpeedButton1 = nullptr;
    QListWidget* DirectoryListBox1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* Edit1 = nullptr;
    QPushButton* button_ok = nullptr;
    QPushButton* button_close = nullptr;

    // Lists the folder: its path from the root down, then its sub-folders; the folder itself
    // is the selected entry.
    void SetDirectory(const QString& path);

    void DirectoryListBox1Change();
    void DirectoryListBox1Click();
    void SpeedButton1Click();
    void button_okClick();
    void button_closeClick();

protected:
    void FormShow() override;

private:
    QString selectedPath() const;
    // The folder the name box names; empty when it is blank.
    QString typedPath() const;
    void fillDrives();
    void driveChosen(int index);

    QString m_directory;
};
