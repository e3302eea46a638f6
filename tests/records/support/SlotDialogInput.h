#pragma once

#include <QString>

class TSlotDialogForm;

// What the administrator gives a slot dialog of any member, and how: the caption replaced by
// typing, the kind typed into its box (when the box is enabled), the mode picked (when its box
// is enabled) and the sort box ticked or cleared. The caller then presses a button or a key.
struct SlotAnswer {
    QString caption;
    // A null kind leaves the kind box as the dialog showed it; an empty one clears it.
    QString kind;
    // An empty mode leaves the mode box as it is.
    QString mode;
    bool sortKey = false;
};

void FillSlotDialog(TSlotDialogForm* dialog, const SlotAnswer& answer);
