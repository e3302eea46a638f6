#include "records/slots/SlotPickers.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVEditUnit.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVQueryUnit.h"
#include "framework/QVValueFun.h"
#include "platform/db/TField.h"
#include "records/slots/SlotDefinition.h"
#include "records/slots/SlotLayoutApplier.h"
#include "windowkit/choose/SelectEditFormUnit.h"
#include "windowkit/forms/QVGuards.h"

#include <QHash>

namespace {

// A field the user may change now: its record is edited, and the field is not held from the
// controls (a record the status lock holds, changed by the program).
bool editing(const TQVQuery* record, const QString& field) {
    const TField* found = record && record->Editing() ? record->FindField(field) : nullptr;
    return found && !found->ReadOnly();
}

// The field each placed control edits, as the profile's placers and fixed fields name it.
QHash<QString, QString> controlFields(const TSlotProfile& profile) {
    QHash<QString, QString> fields;
    for (const TSlotPlacer& placer : profile.Placers) {
        for (const TSlotFieldControl& field : placer.Fields)
            fields.insert(field.Control, field.Field);
    }
    for (const TSlotFixedField& fixed : profile.FixedFields)
        fields.insert(fixed.Control, fixed.Field);
    return fields;
}

// False when no date was chosen.
bool pickDate(TQVQuery* record, TQVCustomComboEdit* control, const QString& field) {
    const QString date = PickDate(control->text(), GToday);
    if (date.isEmpty())
        return false;
    record->FieldByName(field)->SetAsString(date);
    return true;
}

} // namespace

bool PickSlotValue(TQVQuery* record, const QString& field, const QString& caption) {
    if (!editing(record, field))
        return false;
    TSelectEditForm picker(DialogOwner());
    // The callers pass the table with a blank after it.
    picker.SetValueTable(field, caption, ValueListTable(field) + QLatin1Char(' '));
    picker.Query->OpenQuery();
    ForceForegroundFocus(&picker);
    if (picker.exec() != mrOk)
        return true;
    record->FieldByName(field)->SetAsString(picker.Query->FieldByName(field)->AsString());
    return false;
}

void ConnectSlotPickers(const TSlotPanel& panel, const std::function<TQVQuery*()>& record) {
    const QHash<QString, QString> fields = controlFields(panel.Profile());
    for (const TSlotControlSpec& spec : panel.Profile().Controls) {
        auto* control = panel.Control<TQVCustomComboEdit>(spec.Name);
        const QString field = fields.value(spec.Name);
        if (!control || field.isEmpty())
            continue;
        // A picker fills the record being edited: it is every user's of the window.
        if (spec.Kind == TSlotControlKind::Date || spec.Kind == TSlotControlKind::List)
            NameRoad(control->Button(), {});
        if (spec.Kind == TSlotControlKind::Date) {
            control->OnButtonClick = [record, control, field] {
                if (editing(record(), field))
                    pickDate(record(), control, field);
            };
            control->OnSelect = [record, control, field](bool& stay) {
                TQVQuery* shown = record();
                if (!editing(shown, field) || !control->text().trimmed().isEmpty())
                    return;
                stay = !pickDate(shown, control, field);
            };
        } else if (spec.Kind == TSlotControlKind::List) {
            // The caption of the layout in force when the picker opens.
            control->OnButtonClick = [record, field, &panel] {
                PickSlotValue(record(), field, panel.FieldCaption(field));
            };
            if (spec.PicksOnEnter) {
                control->OnSelect = [record, field, &panel](bool& stay) {
                    stay = PickSlotValue(record(), field, panel.FieldCaption(field));
                };
            }
        }
    }
}
