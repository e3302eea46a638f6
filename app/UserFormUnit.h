#pragma once

#include "framework/QVGridPaint.h"
#include "windowkit/forms/QVDFormUnit.h"

#include <memory>

class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class TField;
class TFindSimpleFormDialog;
class TQVComboBox;
class TQVDBComboBox;
class TQVDBEdit;
class TQVListBox;
class TQVNDBGrid;
class TQVPageControl;
class TQuery;

// The users window "用户管理": an administrator keeps the user accounts and grants each user,
// per program, the rights that the other windows ask for. The first page lists and edits the
// users; the second shows one user's rights in one program as five boxes, and every tick is
// written at once.
class TUserForm : public TQVDForm {
    Q_OBJECT

public:
    explicit TUserForm(QWidget* owner = nullptr);
    ~TUserForm() override;

    TQVPageControl* PageControl1;
    QWidget* SheetUser;
    QWidget* SheetUserRight;

    TQVDBEdit* QVDBEdit1;         // USE_ID
    TQVDBEdit* QVDBEdit2;         // USE_NAME
    TQVDBComboBox* QVDBComboBox1; // STOP_RIGHT
    TQVDBEdit* QVDBEdit3;         // NOTE
    TQVNDBGrid* DBGrid1;

    TQVListBox* QVDBListBoxUser;
    TQVComboBox* QVDBComboBoxCompose;
    TQVListBox* QVDBListBoxProgram;
    QFrame* Panel6;
    QToolButton* SpeedButton3;
    QToolButton* SpeedButton4;
    QGroupBox* GroupBox1;
    QCheckBox* CB1; // " 编辑"  ADD_RIGHT
    QCheckBox* CB2; // " 浏览"  BROWSE_RIGHT
    QCheckBox* CB3; // " 打印"  PRINT_RIGHT
    QCheckBox* CB4; // " 审核"  VERIFY_RIGHT
    QCheckBox* CB5; // " 资料"  EDIT_RIGHT
    QLabel* NoteLabel;

    TFindSimpleFormDialog* FindSimpleFormDialog1;
    TQuery* QueryCompose;
    TQuery* QueryProgram;

    // Set by a click in the user list and in the program list.
    bool UserChosen = false;
    bool ProgramChosen = false;
    // While set the boxes are being set by the window itself and their clicks write nothing.
    bool RightsLoading = false;
    // Set once the boxes show a user's stored rights.
    bool RightsShown = false;

    void ShowRights();
    void ClearRights();
    void CheckSelect();

protected:
    void FormCreate() override;
    void FormShow() override;
    void FormClose(TCloseAction& action) override;

    void button_editClick() override;
    void button_saveClick() override;
    void button_deleteClick() override;
    void button_findClick() override;
    void button_printClick() override;

private:
    void PageControl1Change(int index);
    void DSStateChange();
    void DBGrid1ApplyCellAttr(TField* field, TGridCanvas& canvas, TGridDrawState state);
    void QVDBComboBoxComposeClick();
    void QVDBListBoxUserClick(int row);
    void QVDBListBoxProgramClick(int row);
    void SpeedButton3Click();
    void SpeedButton4Click();
    void CB1Click();
    void CB2Click();
    void CB3Click();
    void CB4Click();
    void CB5Click();

    // The lists of the rights page show the rows of their queries; a list's selection is the
    // query's current row.
    void FillUserList();
    void FillProgramList();
    QString CurrentUserId() const;
    // Writes the box's right for the current user in the remembered program, the user as the
    // window shows him, then shows every box as stored. False when it was not stored (and said):
    // the box is set back to what it showed.
    bool WriteRight(QCheckBox* box, int column);
    // The boxes of the current user in the remembered program, as the rights table holds them now.
    void ShowStoredRights();
    bool BoxesActive() const { return RightsShown && !RightsLoading; }

    // The triple the boxes were last shown for, as text.
    QString m_userId;
    QString m_composeId;
    QString m_programId;
    bool m_filling = false;
    // A right the boxes' last write could not store.
    bool m_writeRefused = false;

    std::unique_ptr<TQuery> m_queryCompose;
    std::unique_ptr<TQuery> m_queryProgram;
};

// Writes one right of a user in a program: column 0 ADD_RIGHT, 1 EDIT_RIGHT, 2 DElETE_RIGHT,
// 3 BROWSE_RIGHT, 4 PRINT_RIGHT, 5 VERIFY_RIGHT, 6 CURRENCY_RIGHT; value "是" or "否". The row
// is made when the user has none in that program, its other rights left empty. True when it is
// stored; a failed read or write is said, with the disk's reason, and false.
bool SetRight(const QString& databaseName, const QString& userId, const QString& composeId,
              const QString& value, int column, const QString& programId);
