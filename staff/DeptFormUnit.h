#pragma once

#include "framework/QVRecordPlace.h"
#include "framework/QVTypes.h"
#include "windowkit/forms/QVDFormUnit.h"

#include <QString>
#include <memory>

class QFrame;
class QGroupBox;
class QStackedWidget;
class QTreeWidgetItem;
class TQVDBEdit;
class TQVTreeView;
class TQuery;

// The school and department window "公司部门资料录入编辑窗口": the school at the root of a tree
// of at most four levels of departments, the current node's record on the right. Departments
// are added, edited and deleted here; editing the root edits the school, whose name titles the
// main window. The department list prints in two forms through the list preview.
class TDeptForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TDeptForm(QWidget* owner = nullptr);
    ~TDeptForm() override;

    // The tree on the left.
    QFrame* Panel6;
    TQVTreeView* QVTreeView;
    // The right side: the department or the school panel in front, the audit panel below.
    QFrame* Panel2;
    QGroupBox* Panel4;
    TQVDBEdit* QVDBEdit3; // ORDER_ID
    TQVDBEdit* QVDBEdit1; // COMPANY_NAME
    TQVDBEdit* QVDBEdit2; // COMPANY_PHONE
    TQVDBEdit* QVDBEdit5; // NOTE
    QGroupBox* Panel5;
    TQVDBEdit* QVDBEdit4;  // COMPANY_NAME
    TQVDBEdit* QVDBEdit6;  // COMPANY_POSTCODE
    TQVDBEdit* QVDBEdit7;  // COMPANY_FAX
    TQVDBEdit* QVDBEdit8;  // COMPANY_PHONE
    TQVDBEdit* QVDBEdit9;  // COMPANY_ADDRESS
    TQVDBEdit* QVDBEdit10; // COMPANY_EMAIL
    TQVDBEdit* QVDBEdit11; // COMPANY_BANK
    TQVDBEdit* QVDBEdit12; // ACCOUNT_NUMBER
    TQVDBEdit* QVDBEdit13; // NOTE
    QFrame* Panel3;
    // The rows of the department list being printed; never written to the table.
    TQuery* QyPrint;

    QString CurrentKey = QStringLiteral("G001");
    QTreeWidgetItem* CurrentNode = nullptr;
    bool EditingSchool = false;

    // Loads the current node's row unless the query holds it or is being edited.
    void ShowCurrentRecord();
    // One row of the department list.
    struct PrintRow {
        QString Name;
        QString Phone;
        QString Note;
    };
    // Appends the first row (when given) and then, in pre-order, the departments under the
    // parent to the print rows: each sibling group numbered from 1 when numbering, each level
    // indented by two more blanks.
    void FillPrintRows(const QString& prefix, bool numbering, const PrintRow* firstRow,
                       const QString& parentKey);
    // The blanks after "n." that line the names of a sibling group up: digits is the number of
    // digits of the group's size.
    static QString NumberPad(int digits, int number);

    void button_printClick() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    void button_addClick() override;
    void button_editClick() override;
    void button_deleteClick() override;
    void button_saveClick() override;

private:
    void buildPanels();
    void QVTreeViewChange(QTreeWidgetItem* node);
    void QVTreeViewClick();
    void QueryAfterInsert();
    void QueryAfterEdit();
    void DSStateChange();
    // The school's or the department's panel in front, as the node's level asks.
    void showPanelOf(const QTreeWidgetItem* node);
    // The counters of a new code and order number count among the parent's children.
    void countUnder(const QString& parentKey, const QString& parentName, int level);
    // The staff register, when open, follows the departments as they are now.
    static void tellStaffRegister();
    static TRecordPlaceRule departmentRule();
    // Whether the department stands in the table as the tree shows it; else, the user told, the
    // tree follows the table.
    bool departmentStands(QTreeWidgetItem* node);
    // After the tree followed the table for a department another copy changed.
    void followTree();

    // Holds the department and the school panel, one of them in front.
    QStackedWidget* m_front;
    QList<TInsertData> m_insertData;
    std::unique_ptr<TQuery> m_printQuery;
};
