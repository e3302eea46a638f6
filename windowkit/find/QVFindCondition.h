#pragma once

#include "framework/QVTypes.h"

#include <QString>
#include <QStringList>

// The find type codes of the searchable fields: which value editor a code shows when the
// user picks the field, and the SQL condition and readable value it becomes when the user
// adds it. Both find windows use these rules; the single-condition window handles fewer codes
// and writes a few fragments differently.
//
// User text enters a condition only through QuotedStr, or as a number checked to be one, so
// that a value such as O'Brien finds O'Brien instead of breaking the statement. Texts that the
// owner's pop-up hands back as SQL (a whole condition, a template) are taken as they come.

enum class TFindWindow { Multi, Simple };

// The control of a find window that a failed check focuses.
enum class TFindControl { None, FieldBox, OperatorBox, TextEdit, YearEdit, MonthEdit, DateEdit, ComboBox3 };

// The value editor a code shows (Unchanged: the code has no editor row).
enum class TFindEditor { Unchanged, Text, YearMonth, Value, List };
// What the operator box offers: all operators, all but 相似, or 等于 fixed (locked or not).
enum class TFindOperators { All, NoLike, EqualLocked, EqualOpen };
enum class TFindValueColor { WindowText, Red, Blue };

// The editor set-up of one field description.
struct TFindEditorRow {
    TFindEditor Editor = TFindEditor::Unchanged;
    bool NumberInput = false; // the text box takes numbers only
    TFindOperators Operators = TFindOperators::All;
    bool ValueReadOnly = false;
    TFindValueColor ValueColor = TFindValueColor::WindowText;
    QString FindType;            // the window's CurrentFindType; empty: unchanged
    bool TakesFieldName = false; // CurrentFieldName := the column, PopupID emptied
    QStringList ListItems;       // the fixed values of the list box
    bool FillsList = false;      // the owner fills the list box for this column
};

// The find type code of a description, without blanks.
QString FindTypeOf(const TFieldsData& field);
// Whether the find windows list the description in their field box.
bool FindOffered(const TFieldsData& field);
// The text the field box shows for it.
QString FindFieldText(const TFieldsData& field);
// Whether the description takes part for the chosen field box text (its caption, as SameCaption
// compares captions). anyFindCaption: its find
// caption counts whatever its code (the multi-condition window's editor set-up); otherwise
// only for the code "Y".
bool FindFieldMatches(const TFieldsData& field, const QString& fieldText, bool anyFindCaption);

TFindEditorRow FindEditorRow(const TFieldsData& field, TFindWindow window);

// The codes whose value button calls the owner's pop-up in that window.
bool FindCodeHasPopup(const QString& code, TFindWindow window);

// The texts of the value editors and what the last pop-up handed back.
struct TFindValues {
    QString Text;  // TextEdit
    QString Year;  // YearEdit
    QString Month; // MonthEdit
    QString Value; // DateEdit, the value box
    QString List;  // ComboBox3
    QString PopupID;
    QString PopupValue;
};

enum class TFindOperatorChange { None, FixEqual, Enable };

struct TFindCondition {
    bool Ok = false;
    QString Fragment; // the SQL condition
    QString Display;  // the value as the condition line shows it
    QString Prompt;   // why the condition was refused
    TFindControl Focus = TFindControl::None;
    // What a "BF" template does to the operator box once the condition is accepted.
    TFindOperatorChange OperatorChange = TFindOperatorChange::None;
};

// The five operators of the find windows, in the order the operator box lists them.
TFindConnectNamearray DefaultFindConnectNames();

// The condition of the chosen field, operator and values: the checks of the add step (the
// multi-condition window) or of OK (the single-condition window), then the fragment of every
// description that takes part; the last one built is the result.
TFindCondition BuildFindCondition(const TFieldsDataArray& fields, const QString& fieldText,
                                  const QString& operatorText, const TFindConnectNamearray& operators,
                                  const TFindValues& values, TFindWindow window);

// The typed value as the text box keeps it: trimmed, cut before "?" (and, in the
// single-condition window, before "？"), only what follows the last semicolons.
QString CleanFindValueText(const QString& text, TFindWindow window);
