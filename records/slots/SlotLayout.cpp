/*
 * Turns a profile and a list of catalogue rows into a plain description of positions, captions and
 * widths, touching no widget itself. LoadFieldSlots starts from the form's captions, lets fixed
 * fields and then placers write their controls and captions row by row, and at the end may arrange
 * what stayed free. The passes share one TSlotLayout, in which a slot's caption text doubles as
 * the mark of whether it is used, so the arranging must follow the complete walk.
 */
#include "records/slots/SlotLayout.h"

#include <cmath>

// Only a reference to the profile is kept, so the profile must outlive the model.
TSlotLayoutModel::TSlotLayoutModel(const TSlotProfile& profile)
    : m_profile(profile) {}

TSlotLayout TSlotLayoutModel::LoadFieldSlots(const QList<TSlotCatalogueRow>& catalogue) const {
    TSlotLayout layout;
    layout.Captions.resize(m_profile.NoteSlot);
    for (int slot = 1; slot <= m_profile.NoteSlot; ++slot) {
        TSlotCaptionState& caption = layout.Captions[slot - 1];
        caption.Text = StartingCaption(slot);
        caption.Top = FormCaptionTop(slot);
    }
    // Sized without the note slot, so a field recorded as a text control must have its LastSlot
    // within Slots.
    layout.TextSlotControls.resize(m_profile.Slots);

    // The caption is written even for a fixed field without a control. Its Slot must lie between 1
    // and NoteSlot, as it indexes Captions directly.
    auto layOutFixed = [&](const TSlotFixedField& fixed, const QString& caption, int tabOrder) {
        layout.Captions[fixed.Slot - 1].Text = caption;
        if (fixed.Control.isEmpty())
            return;
        TSlotControlState& control = layout.Controls[fixed.Control];
        control.DataField = fixed.Field;
        control.TabOrder = tabOrder;
        if (fixed.Left >= 0)
            control.Left = fixed.Left;
        if (fixed.Top >= 0)
            control.Top = fixed.Top;
    };

    if (!catalogue.isEmpty()) {
        // Rows apply in catalogue order, so a later row overwrites the caption of an earlier one
        // in the same slot. A fixed field's row also goes to the placers, whose result then wins.
        // A fixed field missing from a catalogue that has rows gets no fallback.
        for (const TSlotCatalogueRow& row : catalogue) {
            for (const TSlotFixedField& fixed : m_profile.FixedFields) {
                if (row.FieldName == fixed.Field && !fixed.EmptyCatalogueOnly)
                    layOutFixed(fixed, row.Caption, fixed.TabOrder);
            }
            placeField(layout, row);
        }
    } else {
        for (const TSlotFixedField& fixed : m_profile.FixedFields) {
            if (!fixed.FallbackCaption.isEmpty())
                layOutFixed(fixed, fixed.FallbackCaption, fixed.FallbackTabOrder);
        }
    }
    if (m_profile.ArrangesFreeSlots)
        hideUndefinedSlots(layout);
    return layout;
}

QString TSlotLayoutModel::StartingCaption(int slot) const {
    return m_profile.StartingCaptions.value(slot, FreeSlotCaption());
}

int TSlotLayoutModel::FormCaptionTop(int slot) const {
    return slot == m_profile.NoteSlot ? m_profile.NoteCaptionTop : CaptionTop(slot);
}

// NoteControl is not added separately; it appears here only through its fixed field.
QStringList TSlotLayoutModel::SlotControls() const {
    QStringList names;
    auto add = [&names](const QString& name) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    for (const TSlotFixedField& fixed : m_profile.FixedFields)
        add(fixed.Control);
    for (const TSlotPlacer& placer : m_profile.Placers) {
        for (const TSlotFieldControl& field : placer.Fields) {
            add(field.Control);
            add(field.Twin);
        }
    }
    add(m_profile.OverlayControl);
    add(m_profile.OverlayView);
    return names;
}

// A placer that takes the find type but lacks the field passes the row on to the next one. With
// the default grid, order 6 is row 1, column 1: left 264, top 30, tab order 6.
TSlotPlacement TSlotLayoutModel::PlaceField(const TSlotCatalogueRow& row) const {
    TSlotPlacement placement;
    for (const TSlotPlacer& placer : m_profile.Placers) {
        if (!placer.FindTypes.contains(row.FindType))
            continue;
        for (const TSlotFieldControl& field : placer.Fields) {
            if (field.Field != row.FieldName)
                continue;
            placement.Control = field.Control;
            placement.DataField = field.Field;
            placement.Twin = field.Twin;
            // Only a whole number names a slot: 3.0 is slot 3, 3.5 none.
            const double slot = row.Slot;
            // The range is tested before the cast to int, so 0 from an empty order text, or a
            // number too large for an int, never becomes a slot.
            if (slot == std::floor(slot) && slot >= field.FirstSlot && slot <= field.LastSlot) {
                const int k = int(slot);
                placement.Slot = k;
                placement.TabOrder = k;
                placement.Left = ControlLeft(k);
                placement.Top = ControlTop(k);
                placement.Width = m_profile.PlacedWidth;
                placement.Raised = m_profile.RaisesPlaced;
                placement.TextSlot = field.TextSlot;
            }
            return placement;
        }
    }
    return placement;
}

void TSlotLayoutModel::placeField(TSlotLayout& layout, const TSlotCatalogueRow& row) const {
    const TSlotPlacement placement = PlaceField(row);
    if (!placement.Taken())
        return;
    TSlotControlState& control = layout.Controls[placement.Control];
    control.DataField = placement.DataField;
    // The twin is parked even when the row's slot is unusable, because the control is already
    // bound to the field by then.
    if (!placement.Twin.isEmpty())
        layout.Controls[placement.Twin].Top = m_profile.ParkTop;
    if (!placement.LaidOut())
        return;
    control.TabOrder = placement.TabOrder;
    control.Left = placement.Left;
    control.Top = placement.Top;
    if (placement.Width >= 0)
        control.Width = placement.Width;
    if (placement.Raised)
        control.Raised = true;
    layout.Captions[placement.Slot - 1].Text = row.Caption;
    if (placement.TextSlot)
        layout.TextSlotControls[placement.Slot - 1] = placement.Control;
}

// Judged by text alone: a slot with its own starting caption counts as used even without a field,
// and a field captioned with the free text counts as free.
bool TSlotLayoutModel::slotFree(const TSlotLayout& layout, int slot) const {
    return layout.Captions.at(slot - 1).Text == FreeSlotCaption();
}

// Rows count from 0, so row 2 covers slots 9 to 12.
bool TSlotLayoutModel::rowFree(const TSlotLayout& layout, int row) const {
    for (int slot = row * 4 + 1; slot <= row * 4 + 4; ++slot) {
        if (!slotFree(layout, slot))
            return false;
    }
    return true;
}

void TSlotLayoutModel::moveNoteLine(TSlotLayout& layout, int controlTop, int captionTop) const {
    layout.Captions[m_profile.NoteSlot - 1].Top = captionTop;
    layout.Controls[m_profile.NoteControl].Top = controlTop;
}

void TSlotLayoutModel::hideUndefinedSlots(TSlotLayout& layout) const {
    for (int slot = m_profile.FirstHiddenCaption; slot <= m_profile.NoteSlot; ++slot) {
        if (slotFree(layout, slot))
            layout.Captions[slot - 1].Visible = false;
    }

    if (!m_profile.OverlayView.isEmpty()) {
        TSlotControlState& view = layout.Controls[m_profile.OverlayView];
        view.CopiesControl = m_profile.OverlayControl;
        view.Raised = true;
    }

    // Only free slots directly to the right in the same row count. With the default sizes, a text
    // control in slot 5 with 6 and 7 free and 8 used becomes 135 + 201 * 2 = 537 wide.
    for (int slot = m_profile.FirstWideningSlot; slot <= m_profile.Slots; ++slot) {
        const QString& name = layout.TextSlotControls.at(slot - 1);
        if (name.isEmpty() || Column(slot) == 3)
            continue;
        int free = 0;
        for (int next = slot + 1; Column(next) != 0 && next <= m_profile.Slots && slotFree(layout, next);
             ++next)
            ++free;
        if (free > 0)
            layout.Controls[name].Width = m_profile.ControlWidth + m_profile.WideningStep * free;
    }

    // The note line takes the lowest free row that follows a used one; the first such row met
    // from the bottom ends the search, whether or not the note moves there.
    const TSlotCaptionState& note = layout.Captions.at(m_profile.NoteSlot - 1);
    const bool noteDefined = note.Text != FreeSlotCaption();
    const int rows = m_profile.Slots / 4;
    bool decided = false;
    // With rows 0 to 4 used and the rest free, row 5 decides: control top 10 + 20 * 5 = 110,
    // caption top 114. The comparison with the note's present top lets it move only upwards.
    for (int row = rows - 1; row >= 2 && !decided; --row) {
        if (rowFree(layout, row) && !rowFree(layout, row - 1)) {
            decided = true;
            const int controlTop = m_profile.FirstControlTop + m_profile.RowHeight * row;
            const int captionTop = controlTop + m_profile.NoteCaptionOffset;
            if (noteDefined && note.Top > captionTop)
                moveNoteLine(layout, controlTop, captionTop);
        }
    }
    // The loop stops at row 2 and so never tests row 1 as the target; this handles it, putting the
    // note control at 30 by default.
    if (!decided && rowFree(layout, 1) && rowFree(layout, 2) && noteDefined) {
        const int controlTop = m_profile.FirstControlTop + m_profile.RowHeight;
        moveNoteLine(layout, controlTop, controlTop + m_profile.NoteCaptionOffset);
    }

    // Runs last, since it depends on which captions were hidden and where the note ended up. A
    // lowest visible caption at 114 gives 114 + 25 = 139; with none visible the height is the
    // margin alone.
    if (m_profile.SizesPanel) {
        int lowest = 0;
        for (int slot = m_profile.FirstHiddenCaption; slot <= m_profile.NoteSlot; ++slot) {
            const TSlotCaptionState& caption = layout.Captions.at(slot - 1);
            if (caption.Visible)
                lowest = std::max(lowest, caption.Top);
        }
        layout.PanelHeight = lowest + m_profile.PanelMargin;
    }
}

// An empty twin prefix yields an empty twin, not the bare field name, which placeField would
// otherwise park as a control. A count of 0 gives an empty list.
QList<TSlotFieldControl> NumberedSlotFields(const QString& field, int count, const QString& control,
                                            const QString& twin, int firstSlot, int lastSlot, bool textSlot) {
    QList<TSlotFieldControl> fields;
    for (int n = 1; n <= count; ++n) {
        const QString name = field + QString::number(n);
        fields.append({.Field = name,
                       .Control = control + name,
                       .Twin = twin.isEmpty() ? QString() : twin + name,
                       .FirstSlot = firstSlot,
                       .LastSlot = lastSlot,
                       .TextSlot = textSlot});
    }
    return fields;
}

// Members not set here, such as the width and the place on the form, keep the defaults of
// TSlotControlSpec.
QList<TSlotControlSpec> NumberedSlotControls(const QString& name, int count, TSlotControlKind kind,
                                             int maxLength) {
    QList<TSlotControlSpec> controls;
    for (int n = 1; n <= count; ++n)
        controls.append({.Name = name + QString::number(n), .Kind = kind, .MaxLength = maxLength});
    return controls;
}
