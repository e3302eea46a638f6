#pragma once

#include "app/forms/QVDFormUnit.h"
#include "framework/QVGridPaint.h"
#include "framework/QVTypes.h"

#include <QPointer>
#include <QStringList>
#include <memory>

class QFrame;
class QLabel;
class QMenu;
class QAction;
class QToolButton;
class QTreeWidgetItem;
class TCatalogueList;
class TField;
class TFindFormDialog;
class TQV3DLabel;
class TQVNDBGrid;
class TQVQuery;
class TQuery;
class TQVThread;
class TQVTreeView;
class TRecordSheet;
class TUpdateSQL;

// The students window "学生资料录入编辑窗口": the tree of school years, grades and classes on
// the left, the students of the selected node on the right. The grid's columns, the find fields
// and the sort choices follow the field catalogue of the shown school year.
class TStudentsForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TStudentsForm(QWidget* owner = nullptr);
    ~TStudentsForm() override;

    // The left pane.
    QFrame* Panel2;
    QFrame* Panel13;
    QFrame* Panel20;
    TQVTreeView* QVTreeView;
    QFrame* Panel5;
    QToolButton* SpeedButton8;
    QMenu* PopupMenu;
    QAction* MenuItem1;
    QAction* MenuItem2;
    QAction* MenuItem3;

    // The right pane.
    QFrame* Panel4;
    TQV3DLabel* QV3DLabel1;
    QWidget* ClientPanel;
    QLabel* PanelShow;
    TQVNDBGrid* DBGrid1;
    QFrame* Panel7;
    QFrame* Panel8;
    QToolButton* SpeedButton2;
    QToolButton* SpeedButton1;
    QFrame* Panel6;
    QFrame* Panel3;
    QToolButton* SpeedButton7;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton6;
    QToolButton* SpeedButton9;

    TQVQuery* QyFieldName;
    TUpdateSQL* UPFieldName;
    TQVQuery* QyYearClass;
    TFindFormDialog* FindFormDialog;
    TQVThread* QVThread;

    // The window's state, as the other windows of the students read it.
    bool Loading = false;
    bool AutoStudentsId = false;
    QString NodeKey;
    QString NodeCaption;
    QString YearId;
    QString CurrentClassName;
    QString FindCondition;
    QString OrderBy;
    QString OpenedNodeKey;
    QString NodeCondition;
    QStringList SortCaptions;
    QStringList SortFields;
    TRights YearClassRights;
    QString NewStatus;

    TFieldsDataArray FieldsData;
    TPrintFieldsArray ListPrintFields;
    TPrintFieldsArray SheetPrintFields;
    TCheckDataArray CheckData;
    // The insert rules of the last new student, besides the stamps the kit adds.
    QList<TInsertData> InsertData;

    // The catalogue of the shown school year and what the list derives from it.
    void LoadFieldCatalogue();
    void ApplyFieldVisibility();
    void ResetFixedColumns();
    void OpenStudents();
    static QString FieldTypeCode(const QString& fieldType);
    static void SetFieldCaptions(const QString& fieldName, const QString& caption);

    // The concatenated 3-digit orders of a node and its ancestors up to its school year.
    QString ClassNumberPrefix(const QString& id) const;

    // The settings button: the layout designer, then the catalogue, layouts and list again.
    void Button_OtherClick();

    // The print command: the list of the students shown, or the registration sheet of the
    // current student, through the template chooser.
    void button_printClick() override;
    // Fills QyPrint with the registration record of the current student, with the note and the
    // photograph; true when the record was prepared. QyPrint is never written to its table.
    bool PreparePrintRecord();
    TQuery* QyPrint = nullptr;
    // The node commands of the tree's menu.
    void MenuItem1Click();
    void MenuItem2Click();
    void MenuItem3Click();

protected:
    void FormCreate() override;
    void FormShow() override;
    bool FormKeyDown(QKeyEvent* event) override;
    // Verification, the batch command and the spreadsheet import.
    void button_checkClick() override;
    void button_saveClick() override;
    void button_cancelClick() override;
    void resizeEvent(QResizeEvent* event) override;
    // Add, edit and the grid's double-click open the student record editor on the list.
    void button_addClick() override;
    void button_editClick() override;

private:
    void buildFrame();
    void DSStateChange();
    void DBGrid1ApplyCellAttr(TField* field, TGridCanvas& canvas, TGridDrawState state);
    void DBGrid1DblClick();
    void OpenEditor(bool addOnShow);
    // A new student is numbered within the selected class and placed in it; a copy within the
    // class of its source (m_insertClass, for one insert).
    QList<TInsertData> NewStudentRules();
    void QueryAfterInsert();
    QString insertClass() const;
    QString m_insertClass;
    void QVTreeViewChange(QTreeWidgetItem* node);
    void SpeedButton8Click();
    void button_findClick() override;
    void ShowFindCondition(const QString& text);
    // The find window: the condition it makes and its text over the list; false when the user
    // closes it without a find.
    bool runFind();
    // Removes a node's row with everything that hangs on it, in one transaction; the node's
    // files go after the commit. False (with the prompt shown) when nothing was removed.
    bool deleteNodeRows(const QString& key, int level);
    int selectedLevel() const;
    // After the node editor: the nodes' captions as renamed, and the selected node's in the
    // window's fields.
    void followRenamedNodes();
    // The class names the list looks up, read again after a node command changed them.
    void reloadClassNames();
    // The buttons under the grid that open the windows of the current row.
    void ConnectLinkedWindows();
    // Before a student's row goes: what hangs on it, in the row's own transaction.
    void QueryBeforeDelete();

    std::unique_ptr<TQVQuery> m_fieldQuery;
    std::unique_ptr<TCatalogueList> m_catalogue;
    std::unique_ptr<TUpdateSQL> m_fieldUpdate;
    std::unique_ptr<TQVQuery> m_yearClassQuery;

    // The registration sheet of the current student.
    std::unique_ptr<TRecordSheet> m_sheet;
};

// The open students window, null while none is open (the window clears it as it goes).
extern QPointer<TStudentsForm> GStudentsForm;

// Registers the students window with the main menu.
void RegisterStudentsWindows();
