#include "platform/sheet/XlsNumberCells.h"

#include <cstring>
#include <gsf/gsf-infile-msole.h>
#include <gsf/gsf-infile.h>
#include <gsf/gsf-input-stdio.h>
#include <gsf/gsf-input.h>
#include <memory>

namespace {

// The records read, by their numbers in the format.
enum RecordType : std::uint16_t {
    Bof = 0x0809,
    Eof = 0x000A,
    FilePass = 0x002F,
    DateMode = 0x0022,
    FormatRecord = 0x041E,
    Xf = 0x00E0,
    BoundSheet = 0x0085,
    NumberRecord = 0x0203,
    Rk = 0x027E,
    MulRk = 0x00BD,
};
// The version a BOF record gives, and the kinds of stream it opens.
constexpr std::uint16_t Biff8 = 0x0600;
constexpr std::uint16_t GlobalsStream = 0x0005;
constexpr std::uint16_t SheetStream = 0x0010;
// A record's header: its number and its length.
constexpr std::size_t HeaderSize = 4;

// One record: its number and its bytes, read little-endian, never past their end.
struct Record {
    std::uint16_t Type = 0;
    const std::uint8_t* Data = nullptr;
    std::size_t Size = 0;

    bool U16(std::size_t at, std::uint16_t& value) const {
        if (at + 2 > Size)
            return false;
        value = std::uint16_t(Data[at] | Data[at + 1] << 8);
        return true;
    }
    bool U32(std::size_t at, std::uint32_t& value) const {
        std::uint16_t low = 0;
        std::uint16_t high = 0;
        if (!U16(at, low) || !U16(at + 2, high))
            return false;
        value = std::uint32_t(low) | std::uint32_t(high) << 16;
        return true;
    }
    bool F64(std::size_t at, double& value) const {
        std::uint32_t low = 0;
        std::uint32_t high = 0;
        if (!U32(at, low) || !U32(at + 4, high))
            return false;
        const std::uint64_t bits = std::uint64_t(high) << 32 | low;
        std::memcpy(&value, &bits, sizeof value);
        return true;
    }
};

// The records of a stream from an offset on; a record that runs past the stream's end breaks it.
class Records {
public:
    Records(const std::vector<std::uint8_t>& stream, std::size_t at)
        : m_stream(stream)
        , m_at(at) {}

    bool Next(Record& record) {
        if (m_at > m_stream.size() || m_stream.size() - m_at < HeaderSize)
            return false;
        const std::uint8_t* header = m_stream.data() + m_at;
        record.Type = std::uint16_t(header[0] | header[1] << 8);
        record.Size = std::size_t(header[2] | header[3] << 8);
        if (m_stream.size() - m_at - HeaderSize < record.Size)
            return false;
        record.Data = header + HeaderSize;
        m_at += HeaderSize + record.Size;
        return true;
    }

private:
    const std::vector<std::uint8_t>& m_stream;
    std::size_t m_at;
};

// A number in the compact form of RK and MULRK records: the upper bits of a double or a whole
// number, either of them perhaps in hundredths.
double rkValue(std::uint32_t rk) {
    double value = 0;
    if (rk & 2) {
        value = double(std::int32_t(rk) >> 2);
    } else {
        const std::uint64_t bits = std::uint64_t(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return rk & 1 ? value / 100 : value;
}

// Whether a BOF record opens a stream of the kind given in BIFF8.
bool opensBiff8(const Record& record, std::uint16_t kind) {
    std::uint16_t version = 0;
    std::uint16_t type = 0;
    return record.Type == Bof && record.U16(0, version) && record.U16(2, type) && version == Biff8 &&
           type == kind;
}

// The format's code of a FORMAT record: its length, whether it is written in two bytes a
// character or in one (the low byte), then the characters.
bool formatCode(const Record& record, std::u16string& code) {
    std::uint16_t length = 0;
    if (!record.U16(2, length) || record.Size < 5)
        return false;
    const bool wide = record.Data[4] & 1;
    const std::size_t at = 5;
    if (record.Size - at < std::size_t(length) * (wide ? 2 : 1))
        return false;
    code.clear();
    for (std::size_t i = 0; i < length; ++i) {
        std::uint16_t unit = record.Data[at + i];
        if (wide)
            record.U16(at + 2 * i, unit);
        code += char16_t(unit);
    }
    return true;
}

std::uint64_t cellKey(std::uint32_t row, std::uint16_t column) {
    return std::uint64_t(row) << 16 | column;
}

// The file's parts, let go however the reading ends.
struct GObjectRelease {
    void operator()(void* object) const { g_object_unref(object); }
};
template <typename T> using GObjectPtr = std::unique_ptr<T, GObjectRelease>;

} // namespace

XlsNumberCells::TRead XlsNumberCells::Read(const char* path) {
    GError* error = nullptr;
    const GObjectPtr<GsfInput> file(gsf_input_stdio_new(path, &error));
    g_clear_error(&error);
    if (!file)
        return TRead::Damaged;
    const GObjectPtr<GsfInfile> compound(gsf_infile_msole_new(file.get(), &error));
    g_clear_error(&error);
    if (!compound)
        return TRead::Damaged;
    // The older format's stream is named Book; some writers spell the names in capitals.
    GObjectPtr<GsfInput> workbook;
    for (int i = 0, count = gsf_infile_num_children(compound.get()); i < count && !workbook; ++i) {
        const char* name = gsf_infile_name_by_index(compound.get(), i);
        if (name && g_ascii_strcasecmp(name, "Workbook") == 0)
            workbook.reset(gsf_infile_child_by_index(compound.get(), i));
    }
    if (!workbook)
        return TRead::Older;
    // A stream can be no longer than the file that holds it.
    const gsf_off_t size = gsf_input_size(workbook.get());
    if (size <= 0 || size > gsf_input_size(file.get()))
        return TRead::Damaged;
    std::vector<std::uint8_t> stream(static_cast<std::size_t>(size));
    if (!gsf_input_read(workbook.get(), stream.size(), stream.data()))
        return TRead::Damaged;
    return ReadStream(stream);
}

XlsNumberCells::TRead XlsNumberCells::ReadStream(const std::vector<std::uint8_t>& stream) {
    Records globals(stream, 0);
    Record record;
    if (!globals.Next(record) || record.Type != Bof)
        return TRead::Damaged;
    std::uint16_t version = 0;
    if (!record.U16(0, version) || version != Biff8)
        return TRead::Older;
    if (!opensBiff8(record, GlobalsStream))
        return TRead::Damaged;
    bool sheetFound = false;
    std::uint32_t sheetAt = 0;
    for (;;) {
        if (!globals.Next(record))
            return TRead::Damaged;
        if (record.Type == Eof)
            break;
        std::uint16_t value = 0;
        switch (record.Type) {
        case FilePass:
            return TRead::Protected;
        case DateMode:
            if (!record.U16(0, value))
                return TRead::Damaged;
            System1904 = value == 1;
            break;
        case FormatRecord: {
            Format format;
            if (!record.U16(0, format.Id) || !formatCode(record, format.Code))
                return TRead::Damaged;
            Formats.push_back(std::move(format));
            break;
        }
        case Xf:
            if (!record.U16(2, value))
                return TRead::Damaged;
            CellFormats.push_back(value);
            break;
        case BoundSheet:
            // The first sheet listed is the first sheet.
            if (!sheetFound && !record.U32(0, sheetAt))
                return TRead::Damaged;
            sheetFound = true;
            break;
        default:
            break;
        }
    }
    Records sheet(stream, sheetAt);
    if (!sheetFound || !sheet.Next(record) || !opensBiff8(record, SheetStream))
        return TRead::Damaged;
    // A chart drawn on the sheet is a stream of its own inside the sheet's.
    int depth = 1;
    while (depth > 0) {
        if (!sheet.Next(record))
            return TRead::Damaged;
        std::uint16_t row = 0;
        std::uint16_t column = 0;
        Number number;
        std::uint32_t rk = 0;
        switch (record.Type) {
        case Bof:
            ++depth;
            break;
        case Eof:
            --depth;
            break;
        case NumberRecord:
        case Rk:
            if (depth > 1)
                break;
            if (!record.U16(0, row) || !record.U16(2, column) || !record.U16(4, number.CellFormat) ||
                (record.Type == NumberRecord ? !record.F64(6, number.Value) : !record.U32(6, rk)))
                return TRead::Damaged;
            if (record.Type == Rk)
                number.Value = rkValue(rk);
            m_numbers[cellKey(row, column)] = number;
            break;
        case MulRk: {
            if (depth > 1)
                break;
            // The row, the first column, six bytes a cell, the last column.
            std::uint16_t last = 0;
            const std::size_t cells = record.Size >= 6 ? (record.Size - 6) / 6 : 0;
            if (!record.U16(0, row) || !record.U16(2, column) || cells == 0 || record.Size != 6 + 6 * cells ||
                !record.U16(record.Size - 2, last) || std::size_t(last) + 1 != column + cells)
                return TRead::Damaged;
            for (std::size_t i = 0; i < cells; ++i) {
                record.U16(4 + 6 * i, number.CellFormat);
                record.U32(6 + 6 * i, rk);
                number.Value = rkValue(rk);
                m_numbers[cellKey(row, std::uint16_t(column + i))] = number;
            }
            break;
        }
        default:
            break;
        }
    }
    return TRead::Read;
}

const XlsNumberCells::Number* XlsNumberCells::At(std::uint32_t row, std::uint16_t column) const {
    const auto found = m_numbers.find(cellKey(row, column));
    return found == m_numbers.end() ? nullptr : &found->second;
}
