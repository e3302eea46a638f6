#pragma once

#include "framework/QVControl.h"
#include "platform/data/TDataSource.h"

#include <QAbstractButton>
#include <QPointer>
#include <QWidget>
#include <functional>

// The tags of the system's controls, as the data source restyles them by state (in detail mode
// each value raised by tgDetail). The child component reads some of them for its colours and
// fonts as well.
enum TDataSourceTag : int {
    // An ordinary data control.
    tgData = 0,
    // A grid left enabled while a record is edited.
    tgGridEnabled = 1,
    // Read-only in every state (lookup controls: never read-only; list and combo boxes: always
    // enabled).
    tgReadOnly = 2,
    // A data edit read-only and out of the tab order, other classes left alone; the child
    // component gives an edit of this tag the label colour.
    tgDisplay = 3,
    // As tgDisplay, without the label colour.
    tgDisplayPlain = 4,
    // Enabled while browsing only and nothing else (whole-window mode); a combo edit of the
    // master part is left alone.
    tgBrowseOnly = 5,
    // A combo edit's button usable while browsing.
    tgButtonWhileBrowsing = 6,
    // A combo edit read-only in every state, its button usable while browsing.
    tgLockedButtonWhileBrowsing = 7,
    // The child component keeps the control's font size.
    tgKeepFontSize = 10,
    // Enabled while browsing only (whole-window mode), styled otherwise.
    tgBrowseOnlyStyled = 30,
    // Left alone (whole-window mode); the child component gives it the edit colours.
    tgLeftAlone = 100,
    // Lookup controls never read-only.
    tgLookupEditable = 200,
    // Added to a tag for the detail part of a master and detail window.
    tgDetail = 500,
};

// The data source of every data window. Whenever its dataset changes state it switches the
// window between a browse look and an edit look: the system's controls become read-only or
// editable and change colour by their tag, the grids are disabled while a record is edited,
// the linked buttons are enabled by state and then limited by the user's rights.
//
// The tags it reads are the TDataSourceTag values below.
class TQVDataSource : public TDataSource {
    Q_OBJECT

public:
    // The owner is the window whose controls the data source restyles.
    explicit TQVDataSource(QWidget* owner);

    QWidget* Owner() const { return m_owner; }

    TColor BrowseColor = 0xE2FCF8;
    TColor EditColor = 0xFFFFFF;
    TColor ColorOnFocus = 0x000000;
    // Off: state changes leave the controls and buttons alone (the editing dataset's silent
    // operations); the window's own handler still runs.
    bool ActiveColor = false;

    bool RightAdd = true;
    bool RightEdit = true;
    bool RightPrint = true;
    bool RightCheck = true;
    bool RightDelete = true;

    // Linked buttons: tool buttons, bitmap buttons and speed buttons of the window.
    QPointer<QAbstractButton> ButtonNew, ButtonAdd, ButtonEdit, ButtonPrint, ButtonCheck, ButtonDelete,
        ButtonCancel, ButtonSave, ButtonFind, ButtonOther, ButtonPrior, ButtonNext, ButtonFirst, ButtonLast;
    QPointer<QAbstractButton> Button_Add, Button_New, Button_Edit, Button_Delete, Button_Find, Button_Prior,
        Button_Next, Button_First, Button_Last, Button_Check, Button_Print, Button_Save, Button_Cancel,
        Button_Close;
    QPointer<QAbstractButton> SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton4, SpeedButton5;

    // Restyle only the master part (tags below 500) or only the detail part (500 and above).
    bool IS_MASTER_CHANGE = false;
    bool IS_DETAIL_CHANGE = false;

    // Puts StateChanged in front of the window's state handler and runs it once; later calls
    // do nothing. Until then state changes reach only the window's handler.
    void HookStateChange();
    // With ActiveColor: restyle the controls, set the buttons by state, apply the rights;
    // then, in any case, the window's own handler.
    void StateChanged();
    // Restyles the owner's controls by state and tag.
    void UpdateControls();
    // Each rights-bound button stays enabled only when it was and its right is granted; then
    // the window limits the controls it gave a right of their own.
    void ApplyRights();
    std::function<void()> AfterApplyRights;

protected:
    void StateChange() override;

private:
    enum class TMode { Whole, Master, Detail };
    void styleControl(TQVControl* control, TMode mode, bool browsing) const;
    void setButtonStates(bool browsing);

    QPointer<QWidget> m_owner;
    bool m_hooked = false;
};
