/*
 * Reads the first sheet of an .xlsx workbook row by row, giving each cell as the text its type and
 * number format call for. Open gathers what the cells refer to (shared strings, formats, date
 * system), then reads the heading row, whose width the later rows take. Rows handles the parser's
 * events and pauses at each row that holds a value; NextRow holds such a row back until its number
 * comes up and hands out blank rows for the gaps. RowCount runs a second Rows over the same part,
 * so it leaves the reading position alone but needs the headings set first.
 */
#include "platform/sheet/XlsxSheetReader.h"

#include "platform/sheet/XlsxFormula.h"
#include "platform/sheet/XlsxPartParser.h"

#include <QDir>
#include <QHash>

#include <charconv>
#include <functional>
#include <limits>
#include <map>
#include <string>

namespace {

// The format's last row and column.
constexpr int SheetMaxRows = 1048576;
constexpr int SheetMaxColumns = 16384;

const QString Damaged = QStringLiteral("Excel文件已损坏");

std::string_view trimmed(std::string_view text) {
    const auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && space(text.back()))
        text.remove_suffix(1);
    return text;
}

// The whole text as a number of type T; false for anything else.
template <typename T> bool readNumber(std::string_view text, T& value) {
    // from_chars skips no blanks, hence the trim, and ignores the locale. It stops at the first
    // character that does not fit, so "12a" is refused by comparing end with the end of the text.
    // A text that begins with no number leaves value as it was.
    text = trimmed(text);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && error == std::errc() && end == text.data() + text.size();
}

// The column of a cell reference: "B7" -> 1; -1 beyond the sheet's last column.
int columnOf(std::string_view reference) {
    // Letters count as digits of base 26 from A = 1: "AA5" gives 1, then 1 * 26 + 1 = 27, and
    // returns 26. "XFD" reaches 16384 and returns 16383, the last column. Without a leading letter
    // the result is 0 - 1 = -1 too.
    int column = 0;
    for (const char c : reference) {
        if (c >= 'A' && c <= 'Z')
            column = column * 26 + (c - 'A' + 1);
        else if (c >= 'a' && c <= 'z')
            column = column * 26 + (c - 'a' + 1);
        else
            break;
        // Tested after each letter, so that a long run of letters cannot overflow the int.
        if (column > SheetMaxColumns)
            return -1;
    }
    return column - 1;
}

bool isTrue(std::string_view value) {
    value = trimmed(value);
    return value == "1" || value == "true";
}

QString utf8(std::string_view text) {
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// The workbook's small parts, read whole: what their elements say, through functions.
class Tags : public XlsxPartParser::Handler {
public:
    // The defaults do nothing, because calling an empty std::function throws; each user sets only
    // those it needs.
    std::function<void(std::string_view, const char**)> Start = [](std::string_view, const char**) {};
    std::function<void(std::string_view)> End = [](std::string_view) {};
    std::function<void(std::string_view)> Characters = [](std::string_view) {};

    void StartElement(std::string_view name, const char** attributes) override { Start(name, attributes); }
    void EndElement(std::string_view name) override { End(name); }
    void Text(std::string_view text) override { Characters(text); }
};

// Missing is kept apart from Damaged because a workbook may lack shared strings or styles, while
// readParts cannot do without the workbook part and its relations.
enum class Part { Missing, Read, Damaged };

Part readPart(const QString& archive, const QString& name, Tags& tags) {
    XlsxPartParser part(archive, name, tags);
    if (!part.IsOpen())
        return Part::Missing;
    while (part.Parse()) {
    }
    return part.Failed() ? Part::Damaged : Part::Read;
}

} // namespace

// The rows of the sheet part, one Next at a time: the parse pauses at the end of every row
// that holds a value, whose texts stand in the caller's list by then.
class XlsxSheetReader::Rows : public XlsxPartParser::Handler {
public:
    explicit Rows(const XlsxSheetReader& reader)
        : m_reader(reader)
        , m_part(reader.m_path, reader.m_sheetPart, *this) {}

    bool IsOpen() const { return m_part.IsOpen(); }
    bool Failed() const { return m_part.Failed(); }

    // Points the handler at the caller's lists and parses until a row with a value ends. Rows
    // without one are not returned; the next row's start clears what they left in the lists. On
    // false, number is untouched and Failed tells damage from the end of the sheet.
    bool Next(int& number, QStringList& cells, QList<TSheetNumber>& numbers, QList<TSheetUnknown>& unknown) {
        m_cells = &cells;
        m_numbers = &numbers;
        m_unknown = &unknown;
        m_ready = false;
        while (!m_ready)
            if (!m_part.Parse())
                return false;
        number = m_number;
        return true;
    }

    void StartElement(std::string_view name, const char** attributes) override {
        // Inside a captured element only the depth moves, so that a nested end does not end the
        // capture: v sets 1, an element in it 2, its end 1, and the end of v 0.
        if (m_capture > 0) {
            ++m_capture;
        } else if (name == "row") {
            startRow(attributes);
        } else if (m_inRow && name == "c") {
            startCell(attributes);
        } else if (m_inCell && (name == "v" || name == "t")) {
            // The element's text, with that of elements inside it.
            m_capture = 1;
            m_hasValue = m_hasValue || name == "v";
        } else if (m_inCell && name == "f") {
            m_formula = true;
            // The index is copied into a string, since the attribute list does not outlive this
            // call and finishFormula needs it at the element's end.
            m_sharedIndex.clear();
            if (XlsxPartParser::Attribute(attributes, "t") == "shared")
                m_sharedIndex = XlsxPartParser::Attribute(attributes, "si");
            m_formulaText.clear();
            m_captureFormula = true;
        }
    }

    void EndElement(std::string_view name) override {
        if (m_capture > 0) {
            --m_capture;
        } else if (m_captureFormula && name == "f") {
            m_captureFormula = false;
            finishFormula();
        } else if (m_inCell && name == "c") {
            finishCell();
        } else if (m_inRow && name == "row") {
            m_inRow = false;
            m_inCell = false;
            // m_ready ends the loop in Next, and the pause keeps the following row from
            // overwriting the lists before the caller has used them.
            if (m_anyValue) {
                m_ready = true;
                m_part.Pause();
            }
        }
    }

    // Appends, because one value may arrive in several pieces; the t elements of an inline
    // string's runs join up the same way.
    void Text(std::string_view text) override {
        if (m_capture > 0)
            m_value.append(text);
        else if (m_captureFormula)
            m_formulaText.append(text);
    }

private:
    // A cell's value as the sheet part writes it, by the cell's t attribute.
    enum class CellType { Number, Shared, Inline, Formula, Error, Boolean, Date, Other };

    static CellType cellType(std::string_view t) {
        if (t.empty() || t == "n")
            return CellType::Number;
        if (t == "s")
            return CellType::Shared;
        if (t == "inlineStr")
            return CellType::Inline;
        if (t == "str")
            return CellType::Formula;
        if (t == "e")
            return CellType::Error;
        if (t == "b")
            return CellType::Boolean;
        if (t == "d")
            return CellType::Date;
        return CellType::Other;
    }

    void startRow(const char** attributes) {
        // A row whose number is missing, unreadable or not positive follows the one before it:
        // after row 5 it is row 6.
        int stated = 0;
        const bool numbered = readNumber(XlsxPartParser::Attribute(attributes, "r"), stated) && stated > 0;
        m_number = numbered ? stated : m_previous + 1;
        if (m_number > SheetMaxRows) {
            m_part.Fail();
            return;
        }
        m_previous = m_number;
        // The heading row gives as many columns as it reaches; the others as many as there
        // are headings.
        m_width = m_number == 1 ? -1 : int(m_reader.m_headings.size());
        m_cells->clear();
        m_numbers->clear();
        m_unknown->clear();
        // Filled to the full width at once, so that cells the sheet leaves out stay empty strings
        // and finishCell can write by index. Without headings the width is 0 and a row below the
        // first keeps no cell.
        for (int i = 0; i < m_width; ++i)
            *m_cells << QString();
        m_inRow = true;
        m_inCell = false;
        m_anyValue = false;
        m_nextColumn = 0;
    }

    void startCell(const char** attributes) {
        const std::string_view reference = XlsxPartParser::Attribute(attributes, "r");
        m_column = reference.empty() ? m_nextColumn : columnOf(reference);
        m_type = cellType(XlsxPartParser::Attribute(attributes, "t"));
        // Style 0 stands when the s attribute is missing, because readNumber leaves it alone then.
        m_style = 0;
        readNumber(XlsxPartParser::Attribute(attributes, "s"), m_style);
        m_value.clear();
        m_inCell = true;
        m_hasValue = false;
        m_formula = false;
        m_gives = XlsxFormula::TGives::Unsure;
    }

    // What the cell's formula gives; a shared formula's cells after its first write no text of
    // their own but its index.
    void finishFormula() {
        // The cell that carries a shared formula's text must come before those that only name its
        // index: it fills m_shared, and they look the answer up there. An index not met yet, or a
        // formula with neither text nor index, leaves m_gives at Unsure.
        if (!trimmed(m_formulaText).empty()) {
            m_gives = XlsxFormula::Gives(m_formulaText);
            if (!m_sharedIndex.empty())
                m_shared[std::string(m_sharedIndex)] = m_gives;
        } else if (const auto found = m_shared.find(std::string(m_sharedIndex)); found != m_shared.end()) {
            m_gives = found->second;
        }
    }

    // Why a formula's cell keeps no result as the sheet shows it, if it does not: the cell types
    // its result itself, whether its writer computed it or only kept it, so that a number it
    // keeps is a number result; a value left empty of a cell that is no text is none.
    std::optional<TSheetUnknown::TWhy> resultUnknown() const {
        using Kept = FormulaResult::TKept;
        if (!m_formula)
            return std::nullopt;
        FormulaResult::TCell cell;
        cell.Gives = m_gives;
        cell.NumberTyped = true;
        cell.ComputeAsked = m_reader.m_fullCalcOnLoad;
        const bool text =
            m_type == CellType::Formula || m_type == CellType::Shared || m_type == CellType::Inline;
        double value = 0;
        // An empty text is a real result, so text types are exempt from the test for an empty
        // value: a str cell with an empty v keeps Text, a number cell with one keeps Nothing.
        if (!m_hasValue || (!text && trimmed(m_value).empty()))
            cell.Kept = Kept::Nothing;
        else if (text)
            cell.Kept = Kept::Text;
        else if (m_type == CellType::Boolean)
            cell.Kept = Kept::Boolean;
        else if (m_type == CellType::Error)
            cell.Kept = Kept::Error;
        else {
            // Date and Other cells end here too; a value that does not read as a number is not
            // Zero.
            cell.Kept = Kept::Number;
            cell.Zero = readNumber(m_value, value) && value == 0;
        }
        return FormulaResult::Unknown(cell);
    }

    void finishCell() {
        m_inCell = false;
        m_nextColumn = m_column + 1;
        if (m_column < 0)
            return;
        // The heading row has no width yet and grows to reach the cell: column 3 in an empty list
        // adds four strings. In other rows a cell beyond the headings is dropped and does not make
        // its row one that holds a value.
        if (m_width < 0) {
            while (m_cells->size() <= m_column)
                *m_cells << QString();
        } else if (m_column >= m_width) {
            return;
        }
        std::optional<TSheetNumber> number;
        const std::optional<TSheetUnknown::TWhy> unknown = resultUnknown();
        // An unknown result leaves the text empty and number unset, so the column is listed in
        // m_unknown alone.
        const QString text = unknown ? QString() : cellText(m_type, m_style, m_value, number);
        (*m_cells)[m_column] = text;
        // A cell written twice is what it was written last.
        m_numbers->removeIf([this](const TSheetNumber& cell) { return cell.Column == m_column; });
        m_unknown->removeIf([this](const TSheetUnknown& cell) { return cell.Column == m_column; });
        if (number) {
            number->Column = m_column;
            m_numbers->append(*number);
        }
        if (unknown)
            m_unknown->append(TSheetUnknown{m_column, *unknown});
        // An unknown result counts as a value, so its row is returned even when the other cells
        // are blank.
        m_anyValue = m_anyValue || unknown || !text.trimmed().isEmpty();
    }

    // A cell's text by its type, its style's number format and its value; number, of a cell
    // that holds a number the row lists, how (TSheetNumberFormat::Listed).
    QString cellText(CellType type, int style, std::string_view value,
                     std::optional<TSheetNumber>& number) const {
        switch (type) {
        case CellType::Shared: {
            qint64 index = -1;
            return readNumber(value, index) && index >= 0 && index < m_reader.m_sharedStrings.size()
                       ? m_reader.m_sharedStrings.at(qsizetype(index))
                       : QString();
        }
        case CellType::Inline:
        case CellType::Formula:
        case CellType::Error:
            return utf8(value);
        case CellType::Boolean:
            return SheetText::Boolean(isTrue(value));
        case CellType::Date: {
            QString text = utf8(trimmed(value));
            // A value ending in T00:00:00 then ends in a blank and 00:00:00, 9 characters that are
            // cut to leave the day alone; one ending in T08:30:00 keeps its time.
            text.replace(QLatin1Char('T'), QLatin1Char(' '));
            if (text.endsWith(QLatin1String(" 00:00:00")))
                text.chop(9);
            return text;
        }
        case CellType::Number:
        case CellType::Other:
            break;
        }
        double read = 0;
        // A value that is no number is shown as written, and no number is listed for it.
        if (!readNumber(value, read))
            return utf8(value);
        const TSheetNumberFormat format = style >= 0 && style < m_reader.m_formats.size()
                                              ? m_reader.m_formats.at(style)
                                              : TSheetNumberFormat();
        number = format.Listed(read, m_reader.m_system1904);
        return format.ShowCell(read, m_reader.m_system1904);
    }

    const XlsxSheetReader& m_reader;
    XlsxPartParser m_part;
    // The lists of the Next call in progress: the handler writes into them, so they must live
    // until Next returns.
    QStringList* m_cells = nullptr;
    QList<TSheetNumber>* m_numbers = nullptr;
    QList<TSheetUnknown>* m_unknown = nullptr;
    bool m_ready = false;
    int m_number = 0;
    int m_previous = 0;
    int m_width = 0;
    bool m_inRow = false;
    bool m_inCell = false;
    bool m_anyValue = false;
    int m_nextColumn = 0;
    int m_column = 0;
    CellType m_type = CellType::Number;
    int m_style = 0;
    int m_capture = 0;
    std::string m_value;
    bool m_hasValue = false;
    bool m_formula = false;
    bool m_captureFormula = false;
    std::string m_formulaText;
    std::string m_sharedIndex;
    XlsxFormula::TGives m_gives = XlsxFormula::TGives::Unsure;
    // What each shared formula gives, by its index.
    std::map<std::string, XlsxFormula::TGives> m_shared;
};

XlsxSheetReader::~XlsxSheetReader() = default;

std::unique_ptr<TSheetReader> XlsxSheetReader::Open(const QString& path, QString& error, TOpenCheck check) {
    std::unique_ptr<XlsxSheetReader> reader(new XlsxSheetReader);
    reader->m_path = path;
    if (!reader->readParts(error))
        return nullptr;
    // Rows opens the part named by m_sheetPart, so readParts has to come first.
    reader->Rewind();
    if (!reader->m_rows->IsOpen()) {
        error = QStringLiteral("Excel文件里的工作表不能读取");
        return nullptr;
    }
    int number = 0;
    QStringList firstRow;
    QList<TSheetNumber> numbers;
    QList<TSheetUnknown> unknown;
    // The headings are the sheet's first row; a sheet that begins lower has none.
    if (reader->m_rows->Next(number, firstRow, numbers, unknown) && number == 1)
        reader->setHeadings(firstRow);
    // One pass over the whole sheet counts its rows and finds a damaged part before anything
    // is imported.
    if (check == TOpenCheck::WholeSheet)
        reader->RowCount();
    // Failed covers damage met while looking for the first row, m_error what the counting pass met
    // in a Rows of its own.
    if (reader->m_rows->Failed() || !reader->m_error.isEmpty()) {
        error = Damaged;
        return nullptr;
    }
    reader->Rewind();
    return reader;
}

bool XlsxSheetReader::readParts(QString& error) {
    QString relationId;
    Tags workbook;
    // Takes the first sheet element that has a relationship id; once relationId is filled, later
    // sheets are ignored.
    workbook.Start = [&](std::string_view name, const char** attributes) {
        if (name == "workbookPr")
            m_system1904 = isTrue(XlsxPartParser::Attribute(attributes, "date1904"));
        else if (name == "calcPr")
            m_fullCalcOnLoad = isTrue(XlsxPartParser::Attribute(attributes, "fullCalcOnLoad"));
        else if (name == "sheet" && relationId.isEmpty())
            relationId = utf8(XlsxPartParser::Attribute(attributes, "id", true));
    };
    const Part read = readPart(m_path, QStringLiteral("xl/workbook.xml"), workbook);
    if (read == Part::Missing) {
        error = QStringLiteral("Excel文件已损坏或不是Excel工作簿");
        return false;
    }
    if (read == Part::Damaged || relationId.isEmpty()) {
        error = QStringLiteral("Excel文件里没有工作表");
        return false;
    }

    Tags relations;
    relations.Start = [&](std::string_view name, const char** attributes) {
        if (name == "Relationship" && utf8(XlsxPartParser::Attribute(attributes, "Id")) == relationId) {
            // A target is relative to the xl folder or, with a leading slash, to the archive's
            // root: worksheets/sheet1.xml becomes xl/worksheets/sheet1.xml. cleanPath resolves any
            // ".." step, as the name must match an archive entry.
            const QString target = utf8(XlsxPartParser::Attribute(attributes, "Target"));
            m_sheetPart = target.startsWith(QLatin1Char('/'))
                              ? target.mid(1)
                              : QDir::cleanPath(QStringLiteral("xl/") + target);
        }
    };
    if (readPart(m_path, QStringLiteral("xl/_rels/workbook.xml.rels"), relations) != Part::Read ||
        m_sheetPart.isEmpty()) {
        error = QStringLiteral("Excel文件里的工作表不能读取");
        return false;
    }

    // Shared strings: the text of an item's runs, without its phonetic guides.
    Tags strings;
    // phonetic counts the open rPh elements, whose t is left out; capture is the depth inside a t,
    // as in Rows.
    int phonetic = 0;
    int capture = 0;
    std::string current;
    strings.Start = [&](std::string_view name, const char**) {
        if (capture > 0)
            ++capture;
        else if (name == "si")
            current.clear();
        else if (name == "rPh")
            ++phonetic;
        else if (name == "t" && phonetic == 0)
            capture = 1;
    };
    // Each si is appended, even an empty one, because cells name a string by its position in the
    // list.
    strings.End = [&](std::string_view name) {
        if (capture > 0)
            --capture;
        else if (name == "si")
            m_sharedStrings.append(utf8(current));
        else if (name == "rPh")
            --phonetic;
    };
    strings.Characters = [&](std::string_view text) {
        if (capture > 0)
            current.append(text);
    };

    // Cell styles: which number format each shows its numbers in.
    Tags styles;
    // Filled from the numFmt elements, which the format places before cellXfs, so that a custom
    // code is known by the time an xf refers to it.
    QHash<int, QString> custom;
    // xf elements occur in cellStyleXfs as well, but a cell's s attribute counts only those in
    // cellXfs.
    bool cellFormats = false;
    styles.Start = [&](std::string_view name, const char** attributes) {
        int id = 0;
        if (name == "numFmt" && readNumber(XlsxPartParser::Attribute(attributes, "numFmtId"), id))
            custom.insert(id, utf8(XlsxPartParser::Attribute(attributes, "formatCode")));
        else if (name == "cellXfs")
            cellFormats = true;
        else if (name == "xf" && cellFormats) {
            // An xf without a numFmtId keeps id 0 and is still appended, so that the positions of
            // the others stay right.
            readNumber(XlsxPartParser::Attribute(attributes, "numFmtId"), id);
            m_formats.append(TSheetNumberFormat::OfWorkbook(id, custom));
        }
    };
    styles.End = [&](std::string_view name) {
        if (name == "cellXfs")
            cellFormats = false;
    };
    // Both parts are optional; a damaged one damages the workbook.
    if (readPart(m_path, QStringLiteral("xl/sharedStrings.xml"), strings) == Part::Damaged ||
        readPart(m_path, QStringLiteral("xl/styles.xml"), styles) == Part::Damaged) {
        error = Damaged;
        return false;
    }
    return true;
}

// Counts up to the last row that holds a value, blank rows between included, without the heading
// row: last row 10 gives 9, last row 1 or none gives 0. The result is kept, so the pass runs once.
// On damage it covers the rows read until then, and m_error is set.
int XlsxSheetReader::RowCount() {
    if (m_rowCount >= 0)
        return m_rowCount;
    // A pass of its own over the sheet, so that reading goes on where it was.
    Rows pass(*this);
    int last = 0;
    int number = 0;
    QStringList cells;
    QList<TSheetNumber> numbers;
    QList<TSheetUnknown> unknown;
    while (pass.Next(number, cells, numbers, unknown))
        last = number;
    if (pass.Failed())
        m_error = Damaged;
    m_rowCount = last > 1 ? last - 1 : 0;
    return m_rowCount;
}

// Starts a new parse, as a running one only goes forward. Pending number 0 makes NextRow read
// before anything else, and the next number is 2 because row 1 holds the headings. A count already
// made is kept.
void XlsxSheetReader::Rewind() {
    m_rows = std::make_unique<Rows>(*this);
    m_pendingNumber = 0;
    m_pendingCells.clear();
    m_pendingNumbers.clear();
    m_pendingUnknown.clear();
    m_nextNumber = 2;
}

bool XlsxSheetReader::NextRow(QStringList& cells) {
    // With the count known, the end needs no more parsing: for 9 rows the last is row 10, and at
    // row 11 the test 11 - 1 > 9 stops.
    if (m_rowCount >= 0 && m_nextNumber - 1 > m_rowCount)
        return false;
    // Passes over rows numbered below the wanted one, the heading row among them. The largest int
    // marks the end of the sheet and cannot be a row's number, as startRow refuses those above
    // 1048576.
    while (m_pendingNumber != std::numeric_limits<int>::max() && m_pendingNumber < m_nextNumber) {
        if (!m_rows->Next(m_pendingNumber, m_pendingCells, m_pendingNumbers, m_pendingUnknown))
            m_pendingNumber = std::numeric_limits<int>::max();
    }
    if (m_rows->Failed()) {
        m_error = Damaged;
        return false;
    }
    // Past the last row that holds a value.
    if (m_pendingNumber == std::numeric_limits<int>::max())
        return false;
    // With row 5 pending and row 3 wanted, rows 3 and 4 go out blank while the pending row waits;
    // then the numbers meet and it is handed out.
    if (m_pendingNumber == m_nextNumber) {
        cells = m_pendingCells;
        m_numbers = m_pendingNumbers;
        m_unknown = m_pendingUnknown;
    } else {
        // A row the sheet leaves out is a blank row.
        m_numbers.clear();
        m_unknown.clear();
        cells = QStringList();
        for (int i = 0; i < m_headings.size(); ++i)
            cells << QString();
    }
    ++m_nextNumber;
    return true;
}
