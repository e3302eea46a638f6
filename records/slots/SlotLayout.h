#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QVector>

#include <array>

// The slot layout of the record windows and layout designers: a fixed grid of slots (four
// columns) plus a note slot, filled from a field catalogue. Which control a catalogued field
// gets, where it stands, its tab order, the slot captions, the widening of text controls over
// free slots and the lifting of the note line are computed here from the catalogue alone; a
// thin layer (SlotLayoutApplier) puts the result onto the window's widgets. The members of the
// family differ only in their profile.

// One row of a field catalogue, in catalogue order. Slot is the catalogue's order text read as
// a number by the caller (an empty or non-numeric text gives 0); only whole numbers name slots.
struct TSlotCatalogueRow {
    QString FieldName;
    QString FindType;
    QString Caption;
    double Slot = 0;
};

// A field a placer accepts and the control that edits it. A free-text field has two controls,
// the twins (a value-list form and a plain form): placing one parks the other.
struct TSlotFieldControl {
    QString Field;
    QString Control;
    QString Twin;
    // The slots the field can be laid out in.
    int FirstSlot = 1;
    int LastSlot = 36;
    // The control is recorded as its slot's text control and may widen over free slots.
    bool TextSlot = false;
};

// One placer: the find types it takes (compared exactly) and its fields.
struct TSlotPlacer {
    QStringList FindTypes;
    QList<TSlotFieldControl> Fields;
};

// A field laid out by the catalogue walk itself, whatever its find type and order (the number,
// the name, the note): its slot, the caption label it names, and the tab order it takes.
struct TSlotFixedField {
    QString Field;
    QString Control;
    int Slot = 0;
    int TabOrder = 0;
    // Where the control is put; a negative value leaves it where the form has it.
    int Left = -1;
    int Top = -1;
    // Caption and tab order when the catalogue is empty; an empty caption: not laid out then.
    QString FallbackCaption;
    int FallbackTabOrder = 0;
    // Laid out for an empty catalogue only: a catalogue row of the field goes to the placers
    // like any other (the score editor's term, which the catalogue may place in any slot).
    bool EmptyCatalogueOnly = false;
};

// What kind of control edits a field: a typed text, a number, a date or a value-list text (combo
// edits with a picker button), or a drop-down list of fixed items.
enum class TSlotControlKind { Text, Number, Date, List, DropDown };

// A control of a record panel as the form makes it.
struct TSlotControlSpec {
    QString Name;
    TSlotControlKind Kind = TSlotControlKind::Text;
    int Width = 135;
    // The longest text a typed control takes (0: no limit of its own).
    int MaxLength = 0;
    // The drop-down's items.
    QStringList Items;
    // A value-list control's picker opens on Enter too, not only by its button.
    bool PicksOnEnter = true;
    // Always read-only (a view laid over another control).
    bool ReadOnly = false;
    // The control's own place on the form; negative: parked below the panel with the others.
    int Left = -1;
    int Top = -1;
};

struct TSlotProfile {
    int Slots = 36;
    // The captions that slots start with instead of the free caption (slot to caption).
    QMap<int, QString> StartingCaptions;
    std::array<int, 4> ControlLefts{63, 264, 465, 666};
    int FirstControlTop = 10;
    int RowHeight = 20;
    // A slot caption stands this much lower than its slot's control.
    int CaptionOffset = 4;
    // The note caption stands this much lower than the note control when the note line moves.
    int NoteCaptionOffset = 4;
    int NoteSlot = 37;
    // The note line as the form places it.
    int NoteTop = 190;
    int NoteCaptionTop = 194;
    int ControlWidth = 135;
    int WideningStep = 201;
    // Text controls of slots from this one on widen over free slots to their right.
    int FirstWideningSlot = 3;
    // Captions of slots from this one on are hidden while they read the free caption.
    int FirstHiddenCaption = 3;
    int ParkTop = 1000;
    QList<TSlotFixedField> FixedFields;
    // The note field (one of the fixed fields): the note line moves with it.
    QString NoteControl;
    QList<TSlotPlacer> Placers;
    // A read-only view laid over a drop-down of the same field, showing while browsing.
    QString OverlayControl;
    QString OverlayView;
    // The panel is as high as its lowest visible caption among the captions that can hide, plus
    // this margin.
    bool SizesPanel = false;
    int PanelMargin = 25;
    // A placed control takes this width (-1: keeps its own) and is brought to the front, so
    // that a slot shows its newest field over any earlier one (the designer's previews).
    int PlacedWidth = -1;
    bool RaisesPlaced = false;
    // After the catalogue walk: free captions hidden, text controls widened over free slots and
    // the note line lifted (the record windows). The designer shows every slot as it is.
    bool ArrangesFreeSlots = true;
    // The record panel's controls as the form makes them, for the windows that build their panel
    // from the profile: those without a place of their own wait one under the other from
    // FormParkTop down, at the first column's Left, until a layout places them.
    QList<TSlotControlSpec> Controls;
    int FormParkTop = 388;
    int FormParkStep = 22;
    // A caption ends two pixels left of its slot's control.
    int CaptionWidth = 60;
    int CaptionHeight = 12;
    int ControlHeight = 20;
};

// What placing one catalogue row does: the control a placer took (empty when none took the
// row), the field it is bound to, the twin parked below the panel, and, when the row's slot
// is one the field can take, where the control goes and which slot's caption it writes.
struct TSlotPlacement {
    QString Control;
    QString DataField;
    QString Twin;
    int Slot = 0;
    int TabOrder = -1;
    int Left = -1;
    int Top = -1;
    int Width = -1;
    bool Raised = false;
    bool TextSlot = false;

    bool Taken() const { return !Control.isEmpty(); }
    bool LaidOut() const { return Slot > 0; }
};

// What the layout does to one control. A value of -1 leaves the form's own: the position, the
// width or the tab order that the form gives the control.
struct TSlotControlState {
    // Bound to this field on the window's data source, with its tab stop on.
    QString DataField;
    int TabOrder = -1;
    int Left = -1;
    int Top = -1;
    int Width = -1;
    // Brought in front of the controls it shares its place with.
    bool Raised = false;
    // Takes the position, field and binding that another control has once the layout is in
    // place (the overlay view over its drop-down).
    QString CopiesControl;

    bool Bound() const { return !DataField.isEmpty(); }
};

struct TSlotCaptionState {
    QString Text;
    int Top = 0;
    bool Visible = true;
};

struct TSlotLayout {
    // By control name, for every control the layout touched.
    QMap<QString, TSlotControlState> Controls;
    // Captions of slots 1 to the note slot (index 0 is slot 1).
    QVector<TSlotCaptionState> Captions;
    // The text control recorded per slot (index 0 is slot 1), empty where none.
    QVector<QString> TextSlotControls;
    // The panel height when the profile sizes the panel, else -1.
    int PanelHeight = -1;

    const TSlotCaptionState& Caption(int slot) const { return Captions.at(slot - 1); }
};

// The caption of a slot that holds no field.
inline const QString& FreeSlotCaption() {
    static const QString text = QStringLiteral("未定义");
    return text;
}

class TSlotLayoutModel {
public:
    explicit TSlotLayoutModel(const TSlotProfile& profile);

    // The whole layout of one catalogue, from the form's starting state.
    TSlotLayout LoadFieldSlots(const QList<TSlotCatalogueRow>& catalogue) const;

    int Row(int slot) const { return (slot - 1) / 4; }
    int Column(int slot) const { return (slot - 1) % 4; }
    int ControlTop(int slot) const { return m_profile.FirstControlTop + m_profile.RowHeight * Row(slot); }
    int ControlLeft(int slot) const { return m_profile.ControlLefts[Column(slot)]; }
    int CaptionTop(int slot) const { return ControlTop(slot) + m_profile.CaptionOffset; }
    // The caption a slot starts with: the free caption unless the profile starts it otherwise.
    QString StartingCaption(int slot) const;
    // Where the form puts a slot's caption (the note's on the form's note line).
    int FormCaptionTop(int slot) const;
    // Every control the profile's layouts can touch: the fixed fields', the placers' fields and
    // twins, the overlay; a re-layout returns each of them to the form's state first.
    QStringList SlotControls() const;

    // The placers in order; the first that takes the row places it.
    TSlotPlacement PlaceField(const TSlotCatalogueRow& row) const;
    const TSlotProfile& Profile() const { return m_profile; }

private:
    void placeField(TSlotLayout& layout, const TSlotCatalogueRow& row) const;
    void hideUndefinedSlots(TSlotLayout& layout) const;
    bool slotFree(const TSlotLayout& layout, int slot) const;
    bool rowFree(const TSlotLayout& layout, int row) const;
    void moveNoteLine(TSlotLayout& layout, int controlTop, int captionTop) const;

    const TSlotProfile& m_profile;
};

// The fields field1 .. field<count> of one numbered column, each edited by the control named
// control + its field name (and parked twin + its field name, when a twin is given), that may be
// laid out in the slots firstSlot .. lastSlot; textSlot records them as their slot's text control.
QList<TSlotFieldControl> NumberedSlotFields(const QString& field, int count, const QString& control,
                                            const QString& twin, int firstSlot, int lastSlot, bool textSlot);

// The controls name1 .. name<count> of one kind, as the form makes them.
QList<TSlotControlSpec> NumberedSlotControls(const QString& name, int count, TSlotControlKind kind,
                                             int maxLength = 0);
