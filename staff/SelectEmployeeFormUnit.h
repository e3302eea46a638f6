#pragma once

#include "framework/QVDialog.h"

#include <QByteArray>
#include <QString>
#include <memory>

class QFrame;
class QPushButton;
class QTreeWidgetItem;
class TQVNDBGrid;
class TQVQuery;
class TQVTreeView;

// The serving-teacher picker "员工选择窗口": the department tree on the left, the serving staff
// of the selected department and of every department under it on the right (all of them at the
// root), by staff number. Its creator keeps it: the tree, the selection and the current member
// stay as the user left them, while the list is read again at every showing and the tree built
// again when the departments have changed since, so that nobody deleted, moved away or departed
// meanwhile is offered.
class TSelectEmployeeForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSelectEmployeeForm(QWidget* owner = nullptr);
    ~TSelectEmployeeForm() override;

    TQVTreeView* QVTreeView;
    TQVNDBGrid* DBGrid;
    QFrame* Panel1;
    QPushButton* Button_OK;
    QPushButton* Button_Cancel;
    // The staff listed; after OK its current row is the chosen teacher.
    TQVQuery* Query_Select;
    // The department names the list shows, read with the list at every showing.
    TQVQuery* QyDept;

    // Set by a caller to whom a department is enough: OK then needs a selected node only,
    // otherwise a listed teacher. Nothing clears it again.
    bool NeedDeptNode = false;
    QString DeptId = QStringLiteral("G001");
    QString DeptName;

    // Reads the selected department's serving staff, unless the list holds them already.
    void RefreshStaff();
    void Button_OKClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormShow();
    void QVTreeViewChange(QTreeWidgetItem* node);

    std::unique_ptr<TQVQuery> m_staff;
    std::unique_ptr<TQVQuery> m_departments;
    QTreeWidgetItem* m_currentNode = nullptr;
    QString m_loadedKey;
    // The departments the tree was built from.
    QByteArray m_builtFrom;
    // While a showing builds the tree, its selection does not read the list.
    bool m_building = true;
};

// Shows the picker for a find dialog's value; on OK, name is the chosen teacher's name and
// quotedName the same followed by a closing quote. Any other answer leaves both as they were.
void PickServingTeacher(TSelectEmployeeForm& picker, QString& name, QString& quotedName);
