#pragma once

#include <QString>
#include <functional>

class TQVQuery;
class TSlotPanel;

// The pickers behind a record panel's combo edits, for every member of the slot family. They
// act only while the record is being added or edited:
// - a date control's button picks a date for its field, preset from the control's text (else
//   today); Enter in an empty date control does the same and keeps the focus there when no date
//   is chosen;
// - a value-list control's button picks from its field's value table (QV_<field>_TABLE) under
//   the caption the panel's catalogue gives the field (TSlotPanel::FieldCaption); Enter does
//   too where the control's profile says so, and keeps the focus there when nothing is chosen.
// `record` gives the record being shown when a picker opens.
void ConnectSlotPickers(const TSlotPanel& panel, const std::function<TQVQuery*()>& record);

// The value-list picker of one field of the record: true when it was closed without a choice,
// false when a value was taken or the record is not being edited.
bool PickSlotValue(TQVQuery* record, const QString& field, const QString& caption);
