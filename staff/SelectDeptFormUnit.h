#pragma once

#include "windowkit/forms/QVTreePickForm.h"

#include <QByteArray>
#include <QString>

// The department picker "部门选择窗口": the school's department tree under a root; OK (or a
// double click) takes the selected node, the root included. After OK, DeptId and DeptName name
// the choice. Shown again after a department was picked it starts anew at the root; after the
// root was picked it keeps the tree as it was left, unless the departments have changed since.
class TSelectDeptForm : public TQVTreePickForm {
    Q_OBJECT

public:
    explicit TSelectDeptForm(QWidget* owner = nullptr);

    // Set by the creator before the first show.
    QString RootId;
    QString RootName;
    // Follow the selection, also when the picker is then closed: read them after OK only.
    QString DeptId;
    QString DeptName;

    void Button_okClick() override;

protected:
    void FormShow() override;

private:
    // The departments the tree was built from.
    QByteArray m_builtFrom;
};
