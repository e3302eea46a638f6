#pragma once

#include "framework/QVDialog.h"
#include "records/slots/SlotCaptionButton.h"
#include "records/slots/SlotDesigner.h"

#include <QList>
#include <QPair>
#include <QString>
#include <memory>

class QFrame;
class QLabel;
class QPushButton;
class TDataSet;
class TSlotDialogForm;

// The layout designer of a record kind: its record layout as slot buttons carrying the captions,
// each beside a read-only preview of its field's control in the place the record editor gives
// it. A slot button opens the slot definition dialog; the window itself
// writes nothing. Changed tells the creator whether a slot was redefined, so that it reloads
// its catalogue and column layouts. The slots, previews and rules are the profile's.
class TSlotDesignerForm : public TQVDialog {
    Q_OBJECT

public:
    explicit TSlotDesignerForm(const TSlotDesignerProfile& profile, QWidget* parent = nullptr);

    QFrame* Panel2;
    QFrame* Panel3;
    QFrame* Panel1;
    QPushButton* Button_Close;
    QLabel* Label10;
    // SpeedButtons[n - 1] is slot n's button, the note slot's last.
    QList<TSlotCaptionButton*> SpeedButtons;

    // The creator's open catalogue of the school year; not owned, read once when shown.
    TDataSet* FieldDataSet = nullptr;
    QString YearClassId;
    bool HasCatalogue = false;
    // Set once a slot dialog has changed the catalogue.
    bool Changed = false;

    TSlotCaptionButton* SpeedButton(int slot) const { return SpeedButtons.at(slot - 1); }
    void LoadFieldSlots();
    // The preview control a placer took for the field, or none.
    QWidget* PlaceField(const QString& fieldName, const QString& findType, const QString& caption,
                        double slot);
    void EditSlot(int slot);

protected:
    void showEvent(QShowEvent* event) override;
    // The member's own slot dialog class, so that its creator and tests meet it by its name.
    virtual std::unique_ptr<TSlotDialogForm> CreateSlotDialog();

private:
    void createPreview(const TSlotPreview& preview);
    // The previews' tab chain follows their tab orders: the form's, or their slots' once placed.
    void recordTabOrder(QWidget* preview, int tabOrder);
    void applyTabOrder();

    const TSlotDesignerProfile& m_profile;
    TSlotLayoutModel m_model;
    bool m_loaded = false;
    QList<QPair<QWidget*, int>> m_tabOrders;
};
