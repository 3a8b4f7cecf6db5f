/*
 * Builds a sheet in memory as rows of cells and writes it out as a chain of binary records. Cells
 * are filled first, in any order; writing then stamps each filled cell with its position and wraps
 * it in a temporary number or label record. A failed write stops the records behind it.
 */
#include "results/MiniExcel.h"

#include <algorithm>
#include <cstring>

namespace miniexcel {

namespace {

bool PutByte(std::FILE* f, unsigned value) { return std::fputc(static_cast<int>(value & 0xFF), f) != EOF; }

// Low byte first whatever the host; bits above 16 are dropped, so 0x12345 goes out as 45 23.
bool PutU16(std::FILE* f, unsigned value) { return PutByte(f, value) && PutByte(f, value >> 8); }

bool PutHeader(std::FILE* f, unsigned id, unsigned length) { return PutU16(f, id) && PutU16(f, length); }

bool PutCellStart(std::FILE* f, const excelValueAttributes& a) {
    return PutU16(f, static_cast<unsigned>(a.m_row)) && PutU16(f, static_cast<unsigned>(a.m_column)) &&
           PutByte(f, a.m_attributes[0]) && PutByte(f, a.m_attributes[1]) && PutByte(f, a.m_attributes[2]);
}

} // namespace

// Only two bits are kept and the format bits stay: index 2 on byte 0x05 gives 0x85, while index 4
// wraps to 0.
void excelValueAttributes::SetFontIndex(int index) {
    m_attributes[1] = static_cast<std::uint8_t>((m_attributes[1] & 0x3F) | ((index & 0x3) << 6));
}

void excelValueAttributes::SetFormatIndex(int index) {
    m_attributes[1] = static_cast<std::uint8_t>((m_attributes[1] & 0xC0) | (index & 0x3F));
}

void excelCell::SetNumber(double value) {
    m_number = value;
    m_type = Number;
}

void excelCell::SetText(std::string_view text) {
    m_text.assign(text);
    m_type = Text;
}

bool excelBOF::Write(std::FILE* f) const { return PutHeader(f, 0x0009, 4) && PutU16(f, 2) && PutU16(f, 0x0010); }

bool excelNUMBER::Write(std::FILE* f) const {
    static_assert(sizeof(double) == 8, "IEEE double expected");
    // Little-endian hosts only: the double goes out in memory order.
    std::uint8_t bytes[8];
    std::memcpy(bytes, &m_value, sizeof bytes);
    // Body of 15 bytes: row and column take 4, the attributes 3, the double 8.
    return PutHeader(f, 0x0003, 15) && PutCellStart(f, *this) && std::fwrite(bytes, 1, 8, f) == 8;
}

excelLABEL::excelLABEL(const excelValueAttributes& cell, std::string_view text)
    : excelValueAttributes(cell), m_text(text.substr(0, kMaxLabelLength)) {}

bool excelLABEL::Write(std::FILE* f) const {
    const unsigned n = static_cast<unsigned>(m_text.size());
    // The 8 is 7 bytes of cell start and one count byte, so "abc" gives 11. That single count byte
    // needs the constructor's cut at 255.
    if (!PutHeader(f, 0x0004, 8 + n) || !PutCellStart(f, *this) || !PutByte(f, n))
        return false;
    for (char c : m_text)
        if (!PutByte(f, static_cast<unsigned char>(c)))
            return false;
    return true;
}

bool excelEOF::Write(std::FILE* f) const { return PutHeader(f, 0x000A, 0); }

// The reference holds until the same row is widened, which can move its cells.
excelCell& excelSheet::Cell(unsigned row, unsigned column) {
    if (m_rows.size() <= row)
        m_rows.resize(static_cast<size_t>(row) + 1);
    auto& cells = m_rows[row];
    if (cells.size() <= column)
        cells.resize(static_cast<size_t>(column) + 1);
    return cells[column];
}

unsigned excelSheet::ColumnCount() const {
    size_t n = 0;
    for (const auto& r : m_rows)
        n = std::max(n, r.size());
    return static_cast<unsigned>(n);
}

bool excelSheet::Write(std::FILE* stream) {
    if (!stream)
        return false;
    const bool ok = WriteRecords(stream);
    // Closed before the results are combined, so a failed write still releases the stream.
    const bool closed = std::fclose(stream) == 0;
    return ok && closed;
}

bool excelSheet::WriteRecords(std::FILE* stream) {
    if (!stream)
        return false;
    bool ok = FitsLimits();
    if (ok) {
        ok = excelBOF().Write(stream);
        // The passes are the type values 1 and 2, so Empty cells match neither and leave no
        // record.
        for (int pass = excelCell::Number; ok && pass <= excelCell::Text; ++pass) {
            for (size_t r = 0; ok && r < m_rows.size(); ++r) {
                for (size_t c = 0; ok && c < m_rows[r].size(); ++c) {
                    excelCell& cell = m_rows[r][c];
                    if (cell.Type() != pass)
                        continue;
                    // Set just before the record copies the attributes; a position the caller
                    // stored is overwritten.
                    cell.m_row = static_cast<int>(r);
                    cell.m_column = static_cast<int>(c);
                    ok = pass == excelCell::Number ? excelNUMBER(cell, cell.GetNumber()).Write(stream)
                                                   : excelLABEL(cell, cell.GetText()).Write(stream);
                }
            }
        }
        ok = ok && excelEOF().Write(stream);
        // Buffered bytes may fail only when flushed, so success waits for it.
        ok = ok && std::fflush(stream) == 0 && !std::ferror(stream);
    }
    return ok;
}

} // namespace miniexcel
