#pragma once

class TEmployeeForm;
enum class TEditorOpening;

// Registers the windows of the staff and their departments with the main menu, and the windows
// of a member that the staff register opens.
void RegisterStaffWindows();

// The record editor on the register's list, as the register's add, edit and double click open it.
void OpenEmployeeEditor(TEmployeeForm& form, TEditorOpening opening);
// The current member's documents or pictures.
void OpenEmployeeAttachments(TEmployeeForm& form, bool pictures);
// The layout designer over the register's catalogue; true when a slot was redefined.
bool OpenEmployeeDesigner(TEmployeeForm& form);
