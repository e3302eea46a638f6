#pragma once

#include "windowkit/forms/QVBaseFormUnit.h"

#include <memory>

class QPushButton;
class TQVDataSource;
class TQVQuery;
class TUpdateSQL;
struct TCommandButtons;

// The pop-up window that edits a query of its own (the note windows). Shown modally by its
// creator, it only hides when closed.
class TQVBasePopForm : public TQVBaseForm {
    Q_OBJECT

public:
    explicit TQVBasePopForm(QWidget* owner = nullptr);
    ~TQVBasePopForm() override;

    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* Button_add;
    QPushButton* button_edit;
    QPushButton* button_delete;
    QPushButton* button_find;
    QPushButton* button_save;
    QPushButton* button_cancel;
    QPushButton* Button_Print;
    QPushButton* button_Ok;
    QPushButton* button_close;
    TQVQuery* Query;
    TUpdateSQL* UpdateSQL1;
    TQVDataSource* DS;

    bool Adding = false;

protected:
    void FormCreate() override;
    void FormShow() override;
    // F3 OK, F5 add, F6 edit, F7 delete, F8 save, F9 cancel, F10 find, F11 print, F12 close.
    bool FormKeyDown(QKeyEvent* event) override;
    void FormClose(TCloseAction& action) override;

    virtual void Button_addClick();
    virtual void button_editClick();
    virtual void button_deleteClick();
    virtual void button_saveClick();
    virtual void button_cancelClick();
    // Find and print: what the window finds and prints is its own; nothing here.
    virtual void button_findClick() {}
    virtual void Button_PrintClick() {}
    virtual void button_OkClick();
    virtual void button_closeClick();
    TCommandButtons CommandButtons() const override;

private:
    std::unique_ptr<TUpdateSQL> m_updateSQL;
    std::unique_ptr<TQVQuery> m_query;
};
