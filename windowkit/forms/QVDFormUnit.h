#pragma once

#include "windowkit/forms/QVAppFormUnit.h"

#include <memory>

class TDataSet;
class TQVDataSource;
class TQVQuery;
class TUpdateSQL;

// The data window: one editing query with its data source and update statements, the
// standard button handlers and the rights of the program applied to the tool bar. The main
// list windows descend from it.
class TQVDForm : public TQVAppForm {
    Q_OBJECT

public:
    explicit TQVDForm(QWidget* owner = nullptr);
    ~TQVDForm() override;

    TQVQuery* Query;
    TQVDataSource* DS;
    TUpdateSQL* UpdateSQL1;
    // The descendant's controls.
    QWidget* Panel1;

    // The query the add, edit, delete, save and cancel buttons act on, and the dataset the
    // four moves walk; both Query unless a descendant points them elsewhere.
    TQVQuery* CurrentQuery;
    TDataSet* CurrentDataSet;
    bool Adding = false;
    bool Editing = false;

protected:
    void FormCreate() override;
    void FormShow() override;

    virtual void button_addClick();
    virtual void button_editClick();
    virtual void button_deleteClick();
    void button_saveClick() override;
    virtual void button_cancelClick();
    // Find and print: what the window finds and prints is its own; nothing here.
    virtual void button_findClick() {}
    virtual void button_printClick() {}
    void button_checkClick() override;
    virtual void button_FirstClick();
    virtual void button_LastClick();
    virtual void Button_PriorClick();
    virtual void Button_NextClick();

private:
    std::unique_ptr<TUpdateSQL> m_updateSQL;
    std::unique_ptr<TQVQuery> m_query;
};
