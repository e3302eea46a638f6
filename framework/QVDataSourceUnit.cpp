/*
 * Switches a window between a browsing and an editing look whenever its dataset changes state.
 * Once HookStateChange has run, each StateChange goes to StateChanged, which with ActiveColor
 * restyles the controls, sets the linked buttons by state and then narrows them by the user's
 * rights. That order matters, because the rights step can only switch buttons off. The base
 * class's StateChange comes last, so it runs when the new look is complete. Styling works control
 * by control, from the kind and the tag, for the whole window or for one of its two parts.
 */
#include "framework/QVDataSourceUnit.h"

#include "framework/QVEditUnit.h"

namespace {

bool isComboEdit(TQVControlKind kind) {
    return kind == TQVControlKind::ckComboEdit || kind == TQVControlKind::ckDBComboEdit ||
           kind == TQVControlKind::ckLComboEdit || kind == TQVControlKind::ckLDBComboEdit;
}

void setEnabled(const QPointer<QAbstractButton>& button, bool enabled) {
    // A button that was not linked, or that has since been destroyed, reads as null and is passed
    // over.
    if (button)
        button->setEnabled(enabled);
}

// The button's own enabled flag, whatever its parents are.
void limitByRight(const QPointer<QAbstractButton>& button, bool right) {
    // isEnabled() would not do here: it is also false under a disabled parent, and writing that
    // back would leave the button off after the parent is enabled again.
    if (button)
        button->setEnabled(!button->testAttribute(Qt::WA_ForceDisabled) && right);
}

} // namespace

TQVDataSource::TQVDataSource(QWidget* owner)
    : TDataSource(owner)
    , m_owner(owner) {
    AutoEdit = false;
}

void TQVDataSource::HookStateChange() {
    if (m_hooked)
        return;
    // Set before the first run, so that a state change raised during it also takes the
    // StateChanged path and a nested call returns at once.
    m_hooked = true;
    StateChanged();
}

void TQVDataSource::StateChange() {
    if (m_hooked)
        StateChanged();
    else
        TDataSource::StateChange();
}

void TQVDataSource::StateChanged() {
    if (ActiveColor) {
        UpdateControls();
        setButtonStates(!Editing());
        ApplyRights();
    }
    TDataSource::StateChange();
}

// The two lists are exact opposites and together cover the linked buttons. The close buttons
// belong to the first, so while a record is edited only the save and cancel buttons stay usable.
void TQVDataSource::setButtonStates(bool browsing) {
    for (const auto* button :
         {&Button_Add,   &Button_New,   &Button_Edit,  &Button_Delete, &Button_Prior, &Button_Next,
          &Button_First, &Button_Last,  &Button_Print, &Button_Find,   &Button_Check, &Button_Close,
          &ButtonNew,    &ButtonAdd,    &ButtonEdit,   &ButtonPrint,   &ButtonCheck,  &ButtonFind,
          &ButtonOther,  &ButtonDelete, &ButtonPrior,  &ButtonNext,    &ButtonFirst,  &ButtonLast,
          &SpeedButton1, &SpeedButton2, &SpeedButton3, &SpeedButton4,  &SpeedButton5})
        setEnabled(*button, browsing);
    for (const auto* button : {&Button_Save, &Button_Cancel, &ButtonSave, &ButtonCancel})
        setEnabled(*button, !browsing);
}

// Starts from the flags setButtonStates left and only lowers them. With RightEdit false,
// ButtonEdit goes off while browsing; while editing it is off already and a granted right does not
// bring it back. A right granted later therefore shows only after the next StateChanged.
void TQVDataSource::ApplyRights() {
    for (const auto* button : {&ButtonNew, &ButtonAdd, &Button_Add, &Button_New})
        limitByRight(*button, RightAdd);
    for (const auto* button : {&ButtonEdit, &Button_Edit})
        limitByRight(*button, RightEdit);
    for (const auto* button : {&ButtonDelete, &Button_Delete})
        limitByRight(*button, RightDelete);
    for (const auto* button : {&ButtonPrint, &Button_Print})
        limitByRight(*button, RightPrint);
    for (const auto* button : {&ButtonCheck, &Button_Check})
        limitByRight(*button, RightCheck);
    if (AfterApplyRights)
        AfterApplyRights();
}

void TQVDataSource::UpdateControls() {
    const bool browsing = !Editing();
    TMode mode = TMode::Whole;
    // With both flags set the master part wins.
    if (IS_MASTER_CHANGE)
        mode = TMode::Master;
    else if (IS_DETAIL_CHANGE)
        mode = TMode::Detail;
    for (TQVControl* control : WindowControls(m_owner))
        styleControl(control, mode, browsing);
}

// In detail mode a tag of 502 becomes rule 2 and acts as tgReadOnly; in whole-window mode it stays
// 502, matches no rule and the control is styled as an ordinary one.
void TQVDataSource::styleControl(TQVControl* control, TMode mode, bool browsing) const {
    const int tag = control->Tag;
    if (mode == TMode::Master && tag >= tgDetail)
        return;
    if (mode == TMode::Detail && tag < tgDetail)
        return;
    // The rule values of the detail part are those of the master part raised by tgDetail.
    const int rule = mode == TMode::Detail ? tag - tgDetail : tag;
    const TQVControlKind kind = control->Kind();
    QWidget* widget = control->Widget();

    // Grids are switched here, ahead of the rules that return early; the switch below has nothing
    // left to do for them.
    if ((kind == TQVControlKind::ckDBGrid || kind == TQVControlKind::ckNDBGrid) && tag != tgGridEnabled)
        widget->setEnabled(browsing);

    // In the master and detail modes these tags do not stop here: a control tagged
    // tgBrowseOnlyStyled goes on and is styled like an ordinary one.
    if (mode == TMode::Whole) {
        if (rule == tgBrowseOnlyStyled || rule == tgBrowseOnly) {
            widget->setEnabled(browsing);
            return;
        }
        if (rule == tgLeftAlone)
            return;
    }
    if (rule == tgDisplay || rule == tgDisplayPlain) {
        if (kind == TQVControlKind::ckDBEdit) {
            control->SetReadOnly(true);
            control->SetTabStop(false);
        }
        return;
    }
    if (mode == TMode::Master && rule == tgBrowseOnly && isComboEdit(kind))
        return;
    if (rule == tgReadOnly && kind == TQVControlKind::ckDBEdit)
        control->SetReadOnly(true);

    const TColor background = browsing ? BrowseColor : EditColor;
    // While browsing the focus colour is the background itself, so entering a control does not
    // bring in ColorOnFocus.
    const TColor focus = browsing ? BrowseColor : ColorOnFocus;
    const auto colours = [&] {
        control->SetColor(background);
        control->NormalColor = background;
        control->ColorOnFocus = focus;
    };
    // Read-only while browsing, editable while editing; read-only always with tgReadOnly.
    const auto readOnlyByState = [&] {
        control->SetReadOnly(browsing || rule == tgReadOnly);
        colours();
    };

    switch (kind) {
    case TQVControlKind::ckEdit:
    case TQVControlKind::ckDBEdit:
    case TQVControlKind::ckDBComboBox:
    case TQVControlKind::ckDBMemo:
        readOnlyByState();
        break;
    case TQVControlKind::ckComboEdit:
    case TQVControlKind::ckDBComboEdit: {
        readOnlyByState();
        // The cast is used unchecked, so a control that reports one of these two kinds must be a
        // TQVCustomComboEdit.
        auto* comboEdit = dynamic_cast<TQVCustomComboEdit*>(control);
        if (rule == tgButtonWhileBrowsing) {
            comboEdit->SetButtonEnabled(browsing);
        } else if (rule == tgLockedButtonWhileBrowsing) {
            comboEdit->SetButtonEnabled(browsing);
            // Has to follow readOnlyByState, which has just made the text editable if a record is
            // being edited.
            control->SetReadOnly(true);
        } else {
            comboEdit->SetButtonEnabled(!browsing);
        }
        break;
    }
    case TQVControlKind::ckLComboEdit:
    case TQVControlKind::ckLDBComboEdit:
        readOnlyByState();
        if (rule == tgLockedButtonWhileBrowsing)
            control->SetReadOnly(true);
        break;
    case TQVControlKind::ckDBLookupListBox:
    case TQVControlKind::ckDBLookupComboBox: {
        // Lookup controls follow the state unless their tag says otherwise. In the detail part tag
        // 502 makes a list box read-only in both states and a combo box in neither; in the other
        // modes tag 2 keeps both from being read-only.
        bool readOnly = browsing;
        if (mode == TMode::Detail && rule == tgReadOnly)
            readOnly = kind == TQVControlKind::ckDBLookupListBox;
        else if (rule == tgReadOnly || tag == tgLookupEditable)
            readOnly = false;
        control->SetReadOnly(readOnly);
        colours();
        break;
    }
    case TQVControlKind::ckListBox:
    case TQVControlKind::ckComboBox:
        // Plain lists run opposite to the data controls: usable while browsing, disabled while
        // editing.
        widget->setEnabled(browsing || rule == tgReadOnly);
        colours();
        break;
    case TQVControlKind::ckMEdit:
    case TQVControlKind::ckDBGrid:
    case TQVControlKind::ckNDBGrid:
        break;
    }

    // The master and detail parts style their data combo edits once more after the lists,
    // which lifts the always-read-only of tgLockedButtonWhileBrowsing in these modes.
    if (mode != TMode::Whole &&
        (kind == TQVControlKind::ckDBComboEdit || kind == TQVControlKind::ckLDBComboEdit))
        readOnlyByState();
}
