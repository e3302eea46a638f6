#pragma once

#include "app/forms/QVDFormUnit.h"
#include "framework/QVGridPaint.h"
#include "framework/QVTypes.h"

#include <QPointer>
#include <QStringList>
#include <functional>
#include <memory>

class QFrame;
class QLabel;
class QToolButton;
class QTreeWidgetItem;
class TField;
class TCatalogueList;
class TFindFormDialog;
class TQV3DLabel;
class TQVNDBGrid;
class TQVTreeView;
class TQuery;
class TRecordSheet;
class TSelectDeptForm;

// How the register opens the record editor on its list: on the current member, on a new member
// of the selected department, or on the current member being edited.
enum class TEditorOpening { Browse, Add, Edit };

// The staff register "教师资料录入编辑窗口": the school's department tree on the left; on the
// right the members of the selected department and of every department below it, in service or
// departed as the state filter chooses. The grid's columns, the find fields, the fields offered
// to the report templates and the sort choices follow the staff field catalogue through the
// record kit, which the window seeds when it is empty and rebuilds from after the layout
// designer changed it.
class TEmployeeForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TEmployeeForm(QWidget* owner = nullptr);
    ~TEmployeeForm() override;

    // The windows of a member that the register opens and the rest of the staff supplies,
    // filled when the program registers its windows: the record editor on the register's own
    // list, the member's documents or pictures, and the layout designer over the catalogue
    // (true when a slot dialog was opened, so that the register rebuilds).
    struct TLinkedWindows {
        std::function<void(TEmployeeForm& form, TEditorOpening opening)> Editor;
        std::function<void(TEmployeeForm& form, bool pictures)> Attachments;
        std::function<bool(TEmployeeForm& form)> Designer;
    };
    static TLinkedWindows LinkedWindows;

    // The left pane: the state filter over the department tree.
    QFrame* Panel2;
    QToolButton* SpeedButton1;
    TQVTreeView* QVTreeView;

    // The right pane: the find condition, the grid and the member's buttons under it.
    QFrame* Panel4;
    TQV3DLabel* QV3DLabel1;
    QWidget* ClientPanel;
    QLabel* PanelShow;
    TQVNDBGrid* DBGrid1;
    QFrame* Panel6;
    QFrame* Panel3;
    QToolButton* SpeedButton5;
    QToolButton* SpeedButton4;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton2;
    // "审核" (button_close) changes a member's state; this one closes the window.
    QToolButton* button_closeNew;

    TQVQuery* QyFieldName;
    // The department names the list looks up.
    TQVQuery* QyDept;
    TFindFormDialog* FindFormDialog;

    // The window's state, as its commands and the record editor read it.
    TFieldsDataArray FieldsData;
    TCheckDataArray CheckData;
    TPrintFieldsArray ListPrintFields;
    TPrintFieldsArray SheetPrintFields;
    TInsertDataArray InsertData;
    TEditDataArray EditData;
    QString OrderBy;
    QString CurrentDeptId;
    QString CurrentDeptName;
    QString QueriedDeptId;
    QString FindCondition;
    QString FindCaption;
    QString StatusFilter;
    QStringList SortCaptions;
    QStringList SortFields;
    bool AutoEmployeeId = false;
    bool RefreshSuspended = false;
    // Made by the first command that needs it, and kept with its tree and last choice.
    TSelectDeptForm* DeptPicker = nullptr;

    // Opens the list of the selected department with the find, the state and the order.
    void RefreshQuery();
    // The list's fields in the catalogue's slot order, the department after the name.
    void ApplyFieldOrder();
    // The column, find, print and sort descriptions anew from the catalogue, and the check
    // messages that name the catalogue's captions.
    void ResetFieldsData();
    // The department picker, made when first needed.
    TSelectDeptForm& Picker();
    // Told by the department window after it added, changed or deleted a department: the tree
    // built again at the department selected (the nearest one above it when it is gone, with its
    // list), and the department names of the list as they are now.
    void DepartmentsChanged();

    // The commands.
    void DBGrid1DblClick();
    void button_printClick() override;
    void button_findClick() override;
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Button_OtherClick();
    // The current member's record sheet in QyPrint, with the department, the memos and the
    // photograph; false when there is no member. Never written to its table.
    bool FillPrintRecord();
    TQuery* QyPrint = nullptr;

protected:
    void FormCreate() override;
    void FormShow() override;
    TCommandButtons CommandButtons() const override;
    void resizeEvent(QResizeEvent* event) override;
    void button_addClick() override;
    void button_editClick() override;
    // "移动": the current member to another department.
    void button_checkClick() override;
    // "审核": the current member's state.
    void button_closeClick() override;

private:
    void buildFrame();
    void QVTreeViewChange(QTreeWidgetItem* node);
    void FindFormDialogPopupWindow(QString& value, QString& id, QString& fieldName);
    void DBGrid1ApplyCellAttr(TField* field, TGridCanvas& canvas, TGridDrawState state);
    void DSStateChange();
    // The insert and edit stamps, with the user and today at the moment the row is written.
    void StampRules();
    void QueryAfterInsert();
    // Before a member's row is written: refuses a department that has no row.
    void QueryBeforePost();
    // Before a member's row goes: what hangs on the member, in the row's own transaction.
    void QueryBeforeDelete();
    // The program's own change of one column of the current member: no stamp, no check.
    void ChangeMember(const QString& column, const QString& value);
    // Refuses (with its message) a command that needs a department of the tree.
    bool HasDepartmentNode(const QString& noDepartments);
    void OpenEditor(TEditorOpening opening);
    // The tree built anew at the department of the key, or the nearest one above it.
    void buildTree(const QString& keepKey);
    // The names the list looks up, also of departments added or renamed since it was read.
    void rereadDepartmentNames();

    std::unique_ptr<TQVQuery> m_fieldQuery;
    std::unique_ptr<TQVQuery> m_deptQuery;
    std::unique_ptr<TSelectDeptForm> m_deptPicker;
    std::unique_ptr<TCatalogueList> m_catalogue;
    std::unique_ptr<TRecordSheet> m_sheet;
};

// The open staff register, null while none is open.
extern QPointer<TEmployeeForm> GEmployeeForm;
