#pragma once

#include "records/slots/SlotLayout.h"

class QWidget;
class TDataSource;

// Puts a computed slot layout onto a window's widgets: the controls and the slot captions
// ("Label1" to the note slot's label) are the panel's children by object name. Bound controls
// get the data source and their field, and a tab stop when they stand in a slot (a control bound
// without one stays out of sight and out of the tab order); the tab chain follows the tab orders
// of the laid-out controls. A name the panel does not hold is skipped.
void ApplySlotLayout(QWidget* panel, const TSlotLayout& layout, TDataSource* source);
