#pragma once

#include "windowkit/find/QVFindBaseForm.h"

#include <QStringList>

class QGroupBox;
class QListWidget;
class QRadioButton;

// The multi-condition find window: the user adds conditions one by one, each joined to the
// ones before by "and" or "or"; OK hands the list of SQL fragments to the component, all
// data asks for every record instead.
class TQVFindForm : public TQVFindBaseForm {
    Q_OBJECT

public:
    TQVFindForm();

    QGroupBox* GroupBox1 = nullptr;
    QLabel* Label4 = nullptr;
    QRadioButton* AndButton = nullptr;
    QRadioButton* OrButton = nullptr;
    QPushButton* DownButton = nullptr;
    QPushButton* ClearButton = nullptr;
    QListWidget* ListBox1 = nullptr;

    // One fragment per line of ListBox1; the second and later ones begin with " and " or
    // " or ".
    QStringList SQLList;
    // The field box's text of each line, in the same order: the field it was made on.
    QStringList LineFields;

    void DownButtonClick();
    void ClearButtonClick();
    // True when a line of the condition list is selected.
    bool SelectItem() const;
    void SureButtonClick();
    void AllDataButtonClick();
    void CloseButtonClick();

protected:
    bool FormKeyDown(QWidget* control, QKeyEvent* event) override;

private:
    void selectionChanged();
};
