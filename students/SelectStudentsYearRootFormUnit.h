#pragma once

#include "framework/QVDialog.h"

class QPushButton;
class TQVTreeView;

// The school-year chooser "学年选择窗口": the school years under the root "学年班级"; the
// root itself may be chosen. After OK, YearId and YearName name the chosen node.
class TSelectStudentsYearRootForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectStudentsYearRootForm(QWidget* parent = nullptr);

    TQVTreeView* QVTreeView;
    QPushButton* Button_ok;
    QString YearId;
    QString YearName;

    void Button_okClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// The school year a window of the years and classes starts on: its tree is built and its root
// selected, then the chooser asks over the tree's window, and the node chosen is selected in the
// tree. False, with the root left selected, when the chooser was closed without a choice.
bool ChooseStartingYear(TQVTreeView& tree, QString& yearId, QString& yearName);
