/*
 * Lets the user choose one entry of a column's value table by a piece of text it contains.
 * PickFindValue does the work: it escapes the text, runs a LIKE query through the list window's
 * own query, shows the window and writes the choice back through its reference parameters. The
 * numbered pickers tie it to one column each and share a signature, so two of their groups can
 * stand in tables of function pointers. The two functions at the end start from a column name, go
 * through pickByName to a table entry and from there to PickFindValue. Nothing is kept between
 * calls except those constant tables.
 */
#include "windowkit/find/QVFindPickers.h"

#include "framework/QVDialogFrame.h"
#include "framework/QVFun.h"
#include "framework/QVGlobal.h"
#include "framework/QVModalResult.h"
#include "framework/QVNDBGrid.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSession.h"
#include "windowkit/choose/SelectFormUnit.h"

#include <memory>

// Value and ID are written only at the very end, after the window was closed with OK. When nothing
// matches or the user cancels, the caller keeps the text it passed in, so the find window's box
// can take Value back unconditionally.
void PickFindValue(const QString& column, QString& Value, QString& ID, const QString& Caption) {
    // The form owns the query used below, and the unique_ptr destroys both on every return path.
    // Whatever is needed from the query must be copied out before this function ends.
    auto form = std::make_unique<TSelectForm>(DialogOwner());
    form->DBGrid->SetColor(GEditColor);
    TQuery* query = form->Query_Select;
    query->DatabaseName = TSession::MainDatabaseName;
    // The typed text is bound and searched for as typed: a quote, "%" or "_" in it is a
    // character to find, not SQL or a wildcard.
    QString typed = Value;
    // The backslash has to be doubled first. Done last, it would also double the backslashes put
    // in front of "%" and "_", and those would turn back into wildcards. Typed text 5%_a\b becomes
    // 5\%\_a\\b.
    typed.replace(QLatin1Char('\\'), QStringLiteral("\\\\"))
        .replace(QLatin1Char('%'), QStringLiteral("\\%"))
        .replace(QLatin1Char('_'), QStringLiteral("\\_"));
    // A table or column name cannot be a bound parameter, so column is pasted into the statement
    // and must be a fixed name from the program, never typed text. EMPLOYEE_TEXT_FIELD3 reads from
    // QV_EMPLOYEE_TEXT_FIELD3_TABLE, so the table has to hold a column of the same name as the
    // find field. The escape character reaches the database as a single backslash, matching the
    // replacements above.
    query->SetSQLText(QStringLiteral("SELECT ") + column + QStringLiteral(" FROM QV_") + column +
                      QStringLiteral("_TABLE WHERE ") + column +
                      QStringLiteral("  LIKE :PATTERN ESCAPE '\\' ORDER BY ") + column);
    // The surrounding "%" make this a contains search: "an" finds both "Dean" and "Answer sand".
    // An empty box gives "%%", which lists every entry that is not NULL.
    query->ParamByName(QStringLiteral("PATTERN")) = QString(QLatin1Char('%') + typed + QLatin1Char('%'));
    query->Open();
    // The statement selects exactly one column, so field 0 is the value column and the only title
    // to set.
    query->Fields(0)->SetDisplayLabel(Caption);
    // An empty result is reported by a prompt that ends with the caption, and the list window is
    // never shown.
    if (query->IsEmpty()) {
        ShowPrompt(QStringLiteral("不能找到符合查找条件的") + Caption);
        return;
    }
    ForceForegroundFocus(form.get());
    if (form->exec() != mrOk)
        return;
    // The query reads only the text column, so there is no record key to hand back; the constant
    // just marks that a choice was made.
    ID = QStringLiteral("0");
    // The chosen entry is whatever record the query stands on when the window closes, so nothing
    // may move or reopen the query between exec and this read.
    Value = query->FieldByName(column)->AsString();
}

// The staff pickers differ only in the column name. Each is a plain function of the Picker type
// because its address goes into the table of PickEmployeeTextFieldByName; a new one needs an entry
// there as well.
void PickEmployeeTextField1(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD1"), Value, ID, Caption);
}

void PickEmployeeTextField2(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD2"), Value, ID, Caption);
}

void PickEmployeeTextField3(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD3"), Value, ID, Caption);
}

void PickEmployeeTextField4(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD4"), Value, ID, Caption);
}

void PickEmployeeTextField5(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD5"), Value, ID, Caption);
}

void PickEmployeeTextField6(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD6"), Value, ID, Caption);
}

void PickEmployeeTextField7(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD7"), Value, ID, Caption);
}

void PickEmployeeTextField8(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD8"), Value, ID, Caption);
}

void PickEmployeeTextField9(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD9"), Value, ID, Caption);
}

void PickEmployeeTextField10(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD10"), Value, ID, Caption);
}

void PickEmployeeTextField11(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD11"), Value, ID, Caption);
}

void PickEmployeeTextField12(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD12"), Value, ID, Caption);
}

void PickEmployeeTextField13(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD13"), Value, ID, Caption);
}

void PickEmployeeTextField14(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD14"), Value, ID, Caption);
}

void PickEmployeeTextField15(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD15"), Value, ID, Caption);
}

void PickEmployeeTextField16(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("EMPLOYEE_TEXT_FIELD16"), Value, ID, Caption);
}

// The student pickers work the same way and are reached by number through the table in
// PickStudentsTextFieldByName.
void PickStudentsTextField1(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD1"), Value, ID, Caption);
}

void PickStudentsTextField2(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD2"), Value, ID, Caption);
}

void PickStudentsTextField3(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD3"), Value, ID, Caption);
}

void PickStudentsTextField4(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD4"), Value, ID, Caption);
}

void PickStudentsTextField5(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD5"), Value, ID, Caption);
}

void PickStudentsTextField6(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD6"), Value, ID, Caption);
}

void PickStudentsTextField7(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD7"), Value, ID, Caption);
}

void PickStudentsTextField8(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD8"), Value, ID, Caption);
}

void PickStudentsTextField9(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD9"), Value, ID, Caption);
}

void PickStudentsTextField10(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD10"), Value, ID, Caption);
}

void PickStudentsTextField11(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD11"), Value, ID, Caption);
}

void PickStudentsTextField12(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_TEXT_FIELD12"), Value, ID, Caption);
}

// These eight are in neither table below and have to be called directly: "STUDENTS_E_TEXT_FIELD1"
// does not begin with "STUDENTS_TEXT_FIELD", so the lookup by name ignores it.
void PickStudentsETextField1(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD1"), Value, ID, Caption);
}

void PickStudentsETextField2(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD2"), Value, ID, Caption);
}

void PickStudentsETextField3(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD3"), Value, ID, Caption);
}

void PickStudentsETextField4(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD4"), Value, ID, Caption);
}

void PickStudentsETextField5(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD5"), Value, ID, Caption);
}

void PickStudentsETextField6(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD6"), Value, ID, Caption);
}

void PickStudentsETextField7(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD7"), Value, ID, Caption);
}

void PickStudentsETextField8(QString& Value, QString& ID, const QString& Caption) {
    PickFindValue(QStringLiteral("STUDENTS_E_TEXT_FIELD8"), Value, ID, Caption);
}

namespace {

using Picker = void (*)(QString&, QString&, const QString&);

// The picker of the numbered column `prefix` + n among `pickers` (n counted from 1), under the
// caption given; nothing for any other column.
template <std::size_t N>
void pickByName(const QString& prefix, const Picker (&pickers)[N], QString& Value, QString& ID,
                const QString& fieldName, const QString& caption) {
    // The comparison is case-sensitive, so a column name in lower case finds no picker.
    if (!fieldName.startsWith(prefix))
        return;
    bool number = false;
    // Everything after the prefix must be a number, which keeps FIELD1 and FIELD12 apart.
    // "STUDENTS_TEXT_FIELD12" leaves "12" and calls pickers[11]; the bare prefix leaves an empty
    // text, the conversion fails and nothing is called.
    const int n = fieldName.mid(prefix.size()).toInt(&number);
    // N is deduced from the array, so the upper limit follows the table's length by itself.
    if (number && n >= 1 && n <= int(N))
        pickers[n - 1](Value, ID, caption);
}

} // namespace

void PickStudentsTextFieldByName(QString& Value, QString& ID, const QString& fieldName,
                                 const QString& Caption) {
    // The position is the column number less one. An entry out of order would silently search
    // another column's value table.
    static const Picker pickers[] = {
        PickStudentsTextField1, PickStudentsTextField2,  PickStudentsTextField3,  PickStudentsTextField4,
        PickStudentsTextField5, PickStudentsTextField6,  PickStudentsTextField7,  PickStudentsTextField8,
        PickStudentsTextField9, PickStudentsTextField10, PickStudentsTextField11, PickStudentsTextField12,
    };
    pickByName(QStringLiteral("STUDENTS_TEXT_FIELD"), pickers, Value, ID, fieldName, Caption);
}

void PickEmployeeTextFieldByName(QString& Value, QString& ID, const QString& fieldName,
                                 const QString& Caption) {
    // Sixteen entries in column order, so EMPLOYEE_TEXT_FIELD16 is the last one accepted and 17
    // does nothing.
    static const Picker pickers[] = {
        PickEmployeeTextField1,  PickEmployeeTextField2,  PickEmployeeTextField3,  PickEmployeeTextField4,
        PickEmployeeTextField5,  PickEmployeeTextField6,  PickEmployeeTextField7,  PickEmployeeTextField8,
        PickEmployeeTextField9,  PickEmployeeTextField10, PickEmployeeTextField11, PickEmployeeTextField12,
        PickEmployeeTextField13, PickEmployeeTextField14, PickEmployeeTextField15, PickEmployeeTextField16,
    };
    pickByName(QStringLiteral("EMPLOYEE_TEXT_FIELD"), pickers, Value, ID, fieldName, Caption);
}
