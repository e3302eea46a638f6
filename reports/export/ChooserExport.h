#pragma once

class TSelectPrintTableForm;

// The template chooser's "导到Excel": the screen's list the chooser was handed, written to a
// workbook through the spreadsheet export.
void ExportChooserList(TSelectPrintTableForm& chooser);
