#pragma once

#include "records/owner/OwnerHeading.h"

#include <QList>
#include <QString>

struct TAttachmentProfile;

// A button of a note window to an attachment list of the same owner (the class note's pictures
// and documents), enabled for a user whom the list's guard lets open it.
struct TNoteAttachmentLink {
    QString ButtonName;
    QString Caption;
    const TAttachmentProfile* Profile = nullptr;
    // Shown instead when there is no owner.
    QString NoOwnerPrompt;
};

// One member of the note family: the one memo row of an owner in its note table, made by the
// first edit. The windows are one implementation; everything a member does differently is here.
struct TNoteProfile {
    QString Table;
    // The owner's key, in the table and in the owning row.
    QString KeyColumn;
    QString NoteColumn;
    QString WindowName;
    QString Caption;
    // The title line over the memo; a member without one leaves the memo the whole window.
    TOwnerHeading Heading;
    bool HeadingShown = true;
    // The row of buttons that walks the owners.
    bool MasterNavigation = false;
    // Without the add right the note is only read (and walked): the editing buttons go (or
    // stay, disabled).
    bool HideButtonsWithoutAdd = false;
    // The add and OK buttons are not shown; their keys still act (F5 writes the first note, F3
    // closes on the note), or do nothing, as hidden buttons' keys.
    bool HiddenKeysAct = false;
    QList<TNoteAttachmentLink> AttachmentLinks;
};
