#pragma once

#include "framework/QVRecordPlace.h"
#include "framework/QVTypes.h"
#include "records/listwindow/TreeListFormUnit.h"
#include "students/StudentsBatchCommands.h"

#include <memory>

class QAction;
class QFrame;
class QMenu;
class QToolButton;
class QTreeWidgetItem;
class TQVQuery;
class TQVThread;

// The students window "学生资料录入编辑窗口": the tree of school years, grades and classes on
// the left, the students of the selected node on the right. The grid's columns, the find fields
// and the sort choices follow the field catalogue of the shown school year.
class TStudentsForm : public TTreeListForm, public TStudentsBatchList {
    Q_OBJECT

public:
    explicit TStudentsForm(QWidget* owner = nullptr);
    ~TStudentsForm() override;

    // What the commands on many students work on.
    QWidget* Window() const override { return const_cast<TStudentsForm*>(this); }
    TQVQuery* Students() const override { return Query; }
    TQVThread* Progress() const override { return m_progress; }
    QString NodeKey() const override { return m_nodeKey; }
    QString NodeCaption() const override { return m_nodeCaption; }
    bool RequireClass() override;
    bool NumberStudents() const override { return m_autoStudentsId; }
    void ReadListAgain() override;

protected:
    void FormCreate() override;
    void FormShow() override;
    TCommandButtons CommandButtons() const override;
    // Verification, the batch command and the spreadsheet import.
    void button_checkClick() override;
    void button_saveClick() override;
    void button_cancelClick() override;
    // Add, edit and the grid's double-click open the student record editor on the list.
    void button_addClick() override;
    void button_editClick() override;
    void button_findClick() override;
    // The list of the students shown, or the registration sheet of the current student.
    void button_printClick() override;

private:
    void buildControls();
    // The catalogue of the shown school year, and the list's columns after it.
    void loadCatalogue();
    // The students of the selected node, by the find and the order; a list already open on the
    // node stays.
    void openStudents();
    void openEditor(bool addOnShow);
    // A new student is numbered within the selected class and placed in it; a copy within the
    // class of its source (m_insertClass, for one insert).
    QList<TInsertData> newStudentRules();
    void queryAfterInsert();
    QString insertClass() const;
    // Before a student's row goes: what hangs on it, in the row's own transaction.
    void queryBeforeDelete();
    // The buttons under the grid that open the windows of the current row.
    void connectLinkedWindows();

    // The tree and its node commands.
    void treeChange(QTreeWidgetItem* node);
    int selectedLevel() const;
    // False, with the prompt, when the user has no right to change the years and classes.
    bool mayChangeNodes() const;
    // The selected node when it is a year, a grade or a class; else null, with the prompt.
    QTreeWidgetItem* selectedNode() const;
    void addNode();
    void editNode();
    // The node editor adding under the selected node or editing it.
    void runNodeEditor(bool adding);
    void deleteNode();
    static TRecordPlaceRule nodeRule();
    // Whether the node stands in the table as the tree shows it; else, the user told, the tree
    // follows the table.
    bool nodeStands(QTreeWidgetItem* node);
    // The node as the table holds it now, after a write to it was refused.
    void followStoredNode(QTreeWidgetItem* node);
    // After the tree followed the table for a node another copy changed.
    void followTree();
    // Removes a node's row with everything that hangs on it, in one transaction, while the table
    // holds in it what the office was asked about (by the tree's rule); the node's files go
    // after the commit. False (with the prompt shown) when nothing was removed.
    bool deleteNodeRows(const TRecordPlaceRule& rule, const QString& key, int level,
                        const TNodeContents& asked);
    // After the node editor: the nodes' captions as renamed, and the selected node's in the
    // window's fields.
    void followRenamedNodes();

    QFrame* m_nodePanel = nullptr;
    QToolButton* m_nodeButton = nullptr;
    QMenu* m_nodeMenu = nullptr;
    QAction* m_addNode = nullptr;
    QAction* m_editNode = nullptr;
    QAction* m_deleteNode = nullptr;
    QToolButton* m_classNote = nullptr;
    QToolButton* m_classTeachers = nullptr;
    QToolButton* m_studentNote = nullptr;
    QToolButton* m_pictures = nullptr;
    QToolButton* m_documents = nullptr;
    QToolButton* m_scores = nullptr;
    TQVThread* m_progress = nullptr;

    bool m_autoStudentsId = false;
    QString m_nodeKey;
    QString m_nodeCaption;
    QString m_yearId;
    QString m_currentClassName;
    QString m_insertClass;

    std::unique_ptr<TQVQuery> m_yearClassQuery;
};

// Registers the students window with the main menu.
void RegisterStudentsWindows();
