#pragma once

#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

struct TPhotographProfile;
struct TSlotProfile;

// A member of the record editor family as data: the pop-up window of one record of its opener's
// list at a time, 950 x 338, with the title strip over the record's slots, the photograph frame
// beside them, and the command panel under them (the order number and the side buttons above the
// row of commands). Every difference between the members is a field here.

// How the command panel sets out the row of commands under its upper row.
enum class TEditorButtonRow {
    // Add to cancel, the four moves and close, one after the other from the left as the panel's
    // layout spaces them.
    Flowing,
    // The same ten, 75 wide each from ButtonsLeft.
    Placed,
    // Browse only: the four moves and close, 75 wide each from ButtonsLeft; the editing commands
    // are neither shown nor reachable by their keys.
    MovesOnly,
};

// What a side button does: the window's own command, or one the kit carries out (the
// photograph's choice of load, delete or export; the copy of the record shown as a new one).
// The kit's two wait while a record is edited, and the copy, a new record, is for a user with the
// add right only.
enum class TEditorButtonRole { Own, Photograph, Copy };

struct TEditorButton {
    QString Name;
    QString Caption;
    QRect Geometry;
    TEditorButtonRole Role = TEditorButtonRole::Own;
    // An own command usable only while a record is edited.
    bool WhileEditing = false;
};

struct TRecordEditorProfile {
    // The component name and the caption.
    QString Name;
    QString Caption;
    // The record's slots, whose first two fixed fields (the number and the name) a save requires,
    // and its photograph.
    const TSlotProfile& Slots;
    const TPhotographProfile& Photograph;
    // The slot pickers (value lists and dates) of an edited record; none where the window only
    // shows records.
    bool Pickers = false;

    // The title label's place in the strip; a label that sizes itself to its caption, or the
    // flat gold strip whose label, as wide as the place, is lit and inset on a clear ground.
    QRect TitleLabel;
    bool GoldTitle = false;
    // The photograph: the frame's inner panel raised (else without a frame of its own), the
    // picture stretched to the frame (else centred in it).
    bool RaisedPhotoPanel = false;
    bool StretchedPhoto = false;

    // The order number over the command row: its field, where its caption stands and whether it
    // is right-aligned, its edit's width and typing limit (GBK bytes, 0 for none). A plain
    // number shows on white; otherwise it wears the label colour as the window's other displays.
    QString OrderField;
    QRect OrderCaption = QRect(6, 5, 54, 14);
    bool OrderCaptionRight = false;
    int OrderWidth = 135;
    int OrderMaxLength = 8;
    bool PlainOrder = false;

    QList<TEditorButton> SideButtons;
    bool PointingSideButtons = false;
    TEditorButtonRow ButtonRow = TEditorButtonRow::Placed;
    int ButtonsLeft = 0;

    // The checks of the opener's query triggered by these fields put the focus on the number
    // edit while the window is open.
    QStringList NumberChecks;
    // What a copy takes as a new record has it rather than from the record copied: these
    // fields, and those the insert rules fill, of these kinds (every kind when empty). A copy
    // written at once is saved as the editor saves, its checks included, and is left to the
    // user as an add is when they refuse it; otherwise the user goes on with it as with an add.
    QStringList CopyOwnFields;
    QStringList CopyOwnRuleKinds;
    bool CopySavedAtOnce = false;
};
