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

// A preview control: what it edits, and where it stands when no placer moved it.
enum class TSlotPreviewKind { Text, Number, Date, List };

struct TSlotPreview {
    QString Name;
    TSlotPreviewKind Kind = TSlotPreviewKind::Text;
    QRect Geometry;
};

struct TSlotDesignerProfile {
    // The window's component name and caption.
    QString FormName;
    QString Caption;
    int ClientWidth = 809;
    int ClientHeight = 330;
    QString Hint;
    QRect HintGeometry;
    // The slots 1..Slots in rows of four, then the note slot's button.
    int Slots = 36;
    int NoteSlot = 37;
    QRect NoteButton;
    std::array<int, 4> ButtonLefts{0, 196, 398, 600};
    std::array<int, 4> ButtonWidths{65, 70, 70, 70};
    QList<TSlotDesignerFixed> Fixed;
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
