#pragma once

#include "records/slots/SlotDefinition.h"
#include "records/slots/SlotLayout.h"

#include <QList>
#include <QRect>
#include <QString>
#include <array>

// What a layout designer window of the slot family is made of, free of widgets: its caption
// and size, the hint, the slots and their buttons, the fixed slots with their defaults, the
// preview controls, and the layout and dialog profiles it works with.

// A fixed slot: its field, looked up by name, and what its dialog starts with when the
// catalogue has no row for it.
struct TSlotDesignerFixed {
    int Slot = 0;
    QString Field;
    QString Caption;
    QString FieldType;
    QString FindType;
    QString Width;
    QString DisplayWidth;
};

// A preview control: what it edits, and where it stands when no placer moved it. Date and list
// previews are combo edits, always disabled; the others are read-only edits.
struct TSlotPreview {
    QString Name;
    TSlotControlKind Kind = TSlotControlKind::Text;
    QRect Geometry;
    // A typed preview shown greyed.
    bool Enabled = true;
    // Its place in the tab order until a placer gives it its slot's (-1: none).
    int TabOrder = -1;
};

struct TSlotDesignerProfile {
    // The window's component name and caption.
    QString FormName;
    QString Caption;
    int ClientWidth = 809;
    int ClientHeight = 330;
    QString Hint;
    QRect HintGeometry;
    // The hint's colour as $00BBGGRR; -1: the window's text colour.
    int HintColor = -1;
    // The slots 1..Slots in rows of four, then the note slot's button.
    int Slots = 36;
    int NoteSlot = 37;
    QRect NoteButton;
    std::array<int, 4> ButtonLefts{0, 196, 398, 600};
    std::array<int, 4> ButtonWidths{65, 70, 70, 70};
    QList<TSlotDesignerFixed> Fixed;
    // Slots whose buttons are disabled: shown, never edited here.
    QList<int> DisabledSlots;
    QList<TSlotPreview> Previews;
    const TSlotProfile* Layout = nullptr;
    const TSlotDialogProfile* Dialog = nullptr;

    const TSlotDesignerFixed* FixedSlot(int slot) const {
        for (const TSlotDesignerFixed& fixed : Fixed) {
            if (fixed.Slot == slot)
                return &fixed;
        }
        return nullptr;
    }
    // The geometry of slot n's button.
    QRect Button(int slot) const {
        if (slot == NoteSlot)
            return NoteButton;
        const int column = (slot - 1) % 4;
        return {ButtonLefts[column], 10 + 20 * ((slot - 1) / 4), ButtonWidths[column], 20};
    }
};

// The previews name1 .. name<count> of one kind, all standing at place until placed.
inline QList<TSlotPreview> NumberedSlotPreviews(const QString& name, int count, TSlotControlKind kind,
                                                const QRect& place) {
    QList<TSlotPreview> previews;
    for (int n = 1; n <= count; ++n)
        previews.append({.Name = name + QString::number(n), .Kind = kind, .Geometry = place});
    return previews;
}
