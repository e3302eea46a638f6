#pragma once

#include "framework/QVDialog.h"

class QPushButton;
class TQVTreeView;

// The picker of one node of a tree (the class picker, the department picker): the tree over the
// window, "确定" and "关闭" under it. A double click on a node and Enter press "确定"; "关闭" ends
// the picker without a choice. Each picker decides what "确定" takes.
class TQVTreePickForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TQVTreePickForm(QWidget* parent = nullptr);

    TQVTreeView* QVTreeView;
    QPushButton* Button_ok;
    QPushButton* Button_Close;

    virtual void Button_okClick() = 0;
};
