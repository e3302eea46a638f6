#pragma once

#include "windowkit/forms/QVBaseFormUnit.h"

class QPushButton;
class TQVDataSource;
class TQVQuery;
struct TCommandButtons;

// The single-record pop-up editor: shows, walks and edits the current record of a dataset
// that belongs to its creator. The creator sets ShowDataSet and Rights, shows the window
// modally and frees it; the window only hides when closed.
class TQVBasePopEditShowForm : public TQVBaseForm {
    Q_OBJECT

public:
    explicit TQVBasePopEditShowForm(QWidget* owner = nullptr);

    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* button1_first;
    QPushButton* button1_prior;
    QPushButton* button1_next;
    QPushButton* button1_last;
    QPushButton* Button_add;
    QPushButton* button_edit;
    QPushButton* button_delete;
    QPushButton* button_save;
    QPushButton* button_cancel;
    QPushButton* Button_Print;
    QPushButton* button_Ok;
    QPushButton* button_close;
    TQVDataSource* DS;

    // The creator's dataset, set before the show.
    TQVQuery* ShowDataSet = nullptr;
    bool Adding = false;

    // The editor opens over the window it serves (its owner, without one the main window): centred
    // on it, 50 pixels below its top and never over the main window's menus.
    void setVisible(bool visible) override;

protected:
    void FormShow() override;
    // F3 OK, F5 add, F6 edit, F7 delete, F8 save, F9 cancel, F11 print, F12 close.
    bool FormKeyDown(QKeyEvent* event) override;
    void FormCloseQuery(bool& canClose) override;
    void FormClose(TCloseAction& action) override;
    // An edit the window did not start (its save button is disabled) is cancelled when the
    // window becomes active.
    virtual void FormActivate();
    void changeEvent(QEvent* event) override;

    virtual void Button_addClick();
    virtual void button_editClick();
    virtual void button_deleteClick();
    virtual void button_saveClick();
    virtual void button_cancelClick();
    // Print: what the window prints is its own; nothing here.
    virtual void Button_PrintClick() {}
    virtual void button_OkClick();
    virtual void button_closeClick();
    virtual void button1_firstClick();
    virtual void button1_priorClick();
    virtual void button1_nextClick();
    virtual void button1_lastClick();
    TCommandButtons CommandButtons() const override;
    // The record editors' command panel, 72 high: add to cancel, the four moves and close in one
    // row at Top 36, 75 wide each from left; the check and print buttons hidden (HideCheckButton).
    void PlaceRecordButtons(int left);
    // The check button (captioned "审核[F3]") and the print button hidden; the check button stays
    // the data source's, so that F3 still presses it whenever the data source enables it.
    void HideCheckButton();
    // A record or attachment editor restored from minimised or maximised comes back at Top 160.
    void RestoreAtEditorTop();
};
