#include "students/slots/SlotLayout.h"

#include <cmath>

TSlotLayoutModel::TSlotLayoutModel(const TSlotProfile& profile)
    : m_profile(profile) {}

TSlotLayout TSlotLayoutModel::LoadFieldSlots(const QList<TSlotCatalogueRow>& catalogue) const {
    TSlotLayout layout;
    layout.Captions.resize(m_profile.NoteSlot);
    for (int slot = 1; slot <= m_profile.NoteSlot; ++slot) {
        TSlotCaptionState& caption = layout.Captions[slot - 1];
        caption.Text = FreeSlotCaption();
        caption.Top = slot == m_profile.NoteSlot ? m_profile.NoteCaptionTop : CaptionTop(slot);
    }
    layout.TextSlotControls.resize(m_profile.Slots);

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
        for (const TSlotCatalogueRow& row : catalogue) {
            for (const TSlotFixedField& fixed : m_profile.FixedFields) {
                if (row.FieldName == fixed.Field)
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

bool TSlotLayoutModel::slotFree(const TSlotLayout& layout, int slot) const {
    return layout.Captions.at(slot - 1).Text == FreeSlotCaption();
}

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

    for (int slot = m_profile.FirstWideningSlot; slot <= m_profile.Slots; ++slot) {
        const QString& name = layout.TextSlotControls.at(slot - 1);
        if (name.isEmpty() || Column(slot) == 3)
            continue;
        int free = 0;
        for (int next = slot + 1; Column(next) != 0 && next <= m_profile.Slots && slotFree(layout, next); ++next)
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
    for (int row = rows - 1; row >= 2 && !decided; --row) {
        if (rowFree(layout, row) && !rowFree(layout, row - 1)) {
            decided = true;
            const int controlTop = m_profile.FirstControlTop + m_profile.RowHeight * row;
            const int captionTop = controlTop + m_profile.NoteCaptionOffset;
            if (noteDefined && note.Top > captionTop)
                moveNoteLine(layout, controlTop, captionTop);
        }
    }
    if (!decided && rowFree(layout, 1) && rowFree(layout, 2) && noteDefined) {
        const int controlTop = m_profile.FirstControlTop + m_profile.RowHeight;
        moveNoteLine(layout, controlTop, controlTop + m_profile.NoteCaptionOffset);
    }

    if (m_profile.SizesPanel) {
        int lowest = 0;
        for (int slot = 3; slot <= m_profile.NoteSlot; ++slot) {
            const TSlotCaptionState& caption = layout.Captions.at(slot - 1);
            if (caption.Visible)
                lowest = std::max(lowest, caption.Top);
        }
        layout.PanelHeight = lowest + m_profile.PanelMargin;
    }
}

namespace {

QList<TSlotFieldControl> numbered(const QString& field, int count, const QString& control, const QString& twin,
                                  int firstSlot, bool textSlot) {
    QList<TSlotFieldControl> fields;
    for (int n = 1; n <= count; ++n) {
        const QString name = field + QString::number(n);
        fields.append({.Field = name,
                       .Control = control + name,
                       .Twin = twin.isEmpty() ? QString() : twin + name,
                       .FirstSlot = firstSlot,
                       .LastSlot = 36,
                       .TextSlot = textSlot});
    }
    return fields;
}

TSlotProfile makeStudentsEditorProfile() {
    const QString edit = QStringLiteral("QVDBEdit_");
    const QString comboEdit = QStringLiteral("QVDBComboEdit_");
    const QString text = QStringLiteral("STUDENTS_TEXT_FIELD");
    const TSlotFieldControl sex{.Field = QStringLiteral("STUDENTS_SEX"),
                                .Control = QStringLiteral("QVDBComboBox_STUDENTS_SEX"),
                                .FirstSlot = 1,
                                .LastSlot = 36};

    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")}};
    dates.Fields.append({.Field = QStringLiteral("STUDENTS_BIRTHDAY"),
                         .Control = comboEdit + QStringLiteral("STUDENTS_BIRTHDAY"),
                         .FirstSlot = 3,
                         .LastSlot = 36});
    dates.Fields += numbered(QStringLiteral("STUDENTS_DATE_FIELD"), 5, comboEdit, {}, 3, false);

    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")}};
    listTexts.Fields.append(sex);
    listTexts.Fields += numbered(text, 16, comboEdit, edit, 3, true);

    TSlotPlacer texts{.FindTypes = {QStringLiteral("T")}};
    texts.Fields += numbered(text, 16, edit, comboEdit, 3, true);

    TSlotPlacer numbers{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")}};
    numbers.Fields += numbered(QStringLiteral("STUDENTS_NUMBER_FIELD"), 16, edit, {}, 1, false);
    numbers.Fields.append({.Field = QStringLiteral("STUDENTS_CARD_ID"),
                           .Control = edit + QStringLiteral("STUDENTS_CARD_ID"),
                           .FirstSlot = 1,
                           .LastSlot = 36});
    numbers.Fields.append(sex);

    TSlotProfile profile;
    profile.FixedFields = {
        {.Field = QStringLiteral("STUDENTS_ID"),
         .Control = QStringLiteral("QVDBEdit41"),
         .Slot = 1,
         .TabOrder = 0,
         .FallbackCaption = QStringLiteral("学员编号"),
         .FallbackTabOrder = 1},
        {.Field = QStringLiteral("STUDENTS_NAME"),
         .Control = QStringLiteral("QVDBEdit5"),
         .Slot = 2,
         .TabOrder = 1,
         .FallbackCaption = QStringLiteral("学员名称"),
         .FallbackTabOrder = 2},
        {.Field = QStringLiteral("STUDENTS_TEXT_NOTE"),
         .Control = QStringLiteral("QVDBEdit_STUDENTS_TEXT_NOTE"),
         .Slot = 37,
         .TabOrder = 37,
         .Left = 63,
         .Top = 190,
         .FallbackCaption = QStringLiteral("备注"),
         .FallbackTabOrder = 37},
    };
    profile.NoteControl = QStringLiteral("QVDBEdit_STUDENTS_TEXT_NOTE");
    profile.Placers = {dates, listTexts, texts, numbers};
    profile.OverlayControl = sex.Control;
    profile.OverlayView = QStringLiteral("QVDBEdit_STUDENTS_SEX");
    return profile;
}

TSlotProfile makeStudentsDesignerProfile() {
    const QString edit = QStringLiteral("QVDBEdit_");
    const QString comboEdit = QStringLiteral("QVDBComboEdit_");
    const QString text = QStringLiteral("STUDENTS_TEXT_FIELD");
    auto single = [](const QString& field, const QString& control) {
        return TSlotFieldControl{.Field = field, .Control = control, .FirstSlot = 3, .LastSlot = 36};
    };

    TSlotPlacer dates{.FindTypes = {QStringLiteral("D")}};
    dates.Fields += numbered(QStringLiteral("STUDENTS_DATE_FIELD"), 5, comboEdit, {}, 3, false);
    dates.Fields.append(single(QStringLiteral("STUDENTS_BIRTHDAY"), comboEdit + QStringLiteral("STUDENTS_BIRTHDAY")));

    TSlotPlacer listTexts{.FindTypes = {QStringLiteral("DT")}};
    listTexts.Fields.append(single(QStringLiteral("STUDENTS_SEX"), QStringLiteral("QVDBComboBox_STUDENTS_SEX")));
    listTexts.Fields += numbered(text, 16, comboEdit, edit, 3, false);

    TSlotPlacer texts{.FindTypes = {QStringLiteral("T"), QStringLiteral("B")}};
    texts.Fields += numbered(text, 16, edit, comboEdit, 3, false);
    texts.Fields.append(single(QStringLiteral("STUDENTS_CARD_ID"), edit + QStringLiteral("STUDENTS_CARD_ID")));
    texts.Fields.append(single(QStringLiteral("STUDENTS_SEX"), edit + QStringLiteral("STUDENTS_SEX")));

    TSlotPlacer numbers{.FindTypes = {QStringLiteral("T")}};
    numbers.Fields += numbered(QStringLiteral("STUDENTS_NUMBER_FIELD"), 16, edit, {}, 3, false);

    TSlotProfile profile;
    profile.ControlLefts = {63, 264, 466, 668};
    profile.FixedFields = {
        {.Field = QStringLiteral("STUDENTS_ID"), .Slot = 1, .FallbackCaption = QStringLiteral("学员编号")},
        {.Field = QStringLiteral("STUDENTS_NAME"), .Slot = 2, .FallbackCaption = QStringLiteral("学员姓名")},
        {.Field = QStringLiteral("STUDENTS_TEXT_NOTE"), .Slot = 37, .FallbackCaption = QStringLiteral("备注")},
    };
    profile.Placers = {dates, listTexts, texts, numbers};
    profile.PlacedWidth = 135;
    profile.RaisesPlaced = true;
    profile.ArrangesFreeSlots = false;
    return profile;
}

} // namespace

const TSlotProfile& StudentsDesignerSlotProfile() {
    static const TSlotProfile profile = makeStudentsDesignerProfile();
    return profile;
}

const TSlotProfile& StudentsEditorSlotProfile() {
    static const TSlotProfile profile = makeStudentsEditorProfile();
    return profile;
}
