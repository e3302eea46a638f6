#pragma once

#include "windowkit/forms/QVTreePickForm.h"

// The class picker "学年班级选择窗口": the tree of school years, grades and classes under a
// root; OK (or a double click) takes a class only. After OK, YearClassId and YearClassName
// name the chosen class. Shown again, it keeps its tree while the root is still selected.
class TSelectStudentsYearClassForm : public TQVTreePickForm {
    Q_OBJECT

public:
    explicit TSelectStudentsYearClassForm(QWidget* parent = nullptr);

    QString RootId;
    QString RootCaption;
    QString YearClassId;
    QString YearClassName;

    void Button_okClick() override;

protected:
    void FormShow() override;
    void keyPressEvent(QKeyEvent* event) override;
};

// The same picker kept by the students list for its record editor.
class TSelectYearClassForm : public TSelectStudentsYearClassForm {
    Q_OBJECT

public:
    explicit TSelectYearClassForm(QWidget* parent = nullptr);
};
