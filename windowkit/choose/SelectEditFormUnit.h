#pragma once

#include "framework/QVTypes.h"
#include "platform/db/TUpdateSQL.h"

#include <QDialog>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QPushButton;
class TQVDataSource;
class TQVDBEdit;
class TQVEdit;
class TQVNDBGrid;
class TQVQuery;

// The value list of one record field (its table QV_<column>_TABLE): the user adds, renames and
// deletes values, filters them by a typed part and picks one. A record editor, while its record
// is edited, creates the window, calls SetValueTable, opens Query, shows it modally and, on OK,
// copies the value of Query's current row into its own field.
class TSelectEditForm : public QDialog {
    Q_OBJECT

public:
    explicit TSelectEditForm(QWidget* owner = nullptr);
    ~TSelectEditForm() override;

    QFrame* Panel3 = nullptr;
    QLabel* Label1 = nullptr;
    TQVDBEdit* QVDBEdit1 = nullptr; // the value of the current row, typed while editing
    TQVEdit* QVEdit1 = nullptr;     // the filter, typed while browsing
    TQVNDBGrid* DBGrid = nullptr;
    QFrame* Panel2 = nullptr;
    QPushButton* button_add = nullptr;
    QPushButton* button_edit = nullptr;
    QPushButton* button_delete = nullptr;
    QPushButton* button_save = nullptr;
    QPushButton* button_cancel = nullptr;
    QPushButton* button_All = nullptr;
    QPushButton* button_Ok = nullptr;
    QPushButton* button_close = nullptr;
    TQVQuery* Query = nullptr;
    TUpdateSQL UpdateSQL1;
    TQVDataSource* DS = nullptr;

    // Column: the record column, which is also the value column; Caption: the field's caption;
    // Table: the value table, as the callers pass it (with a trailing blank).
    void SetValueTable(const QString& column, const QString& caption, const QString& table);

    void FormShow();
    void DSStateChange();
    void QueryAfterScroll();
    void QueryAfterPost();
    // Enter in the filter: the values holding the typed part.
    void QVEdit1KeyDown(QKeyEvent* event);
    void DBGridDblClick();

    void button_addClick();
    void button_editClick();
    void button_deleteClick();
    void button_saveClick();
    void button_cancelClick();
    void button_AllClick();
    void button_OkClick();
    void button_closeClick();

    // Every way of closing asks this first: unsaved edits keep the window open.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    bool FormCloseQuery();
    bool FormKeyDown(QKeyEvent* event);
    void reopen(const QString& sql);
    void pressIfEnabled(QPushButton* button);

    std::unique_ptr<TQVQuery> m_query;
    TFieldsDataArray m_fieldsData;
    QString m_column;
    QString m_caption;
    QString m_table;
    QString m_allSQL;
};
