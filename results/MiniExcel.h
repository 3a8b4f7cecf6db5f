#pragma once
// A worksheet of number and text cells written as a BIFF2 stream: little-endian records
// (id, body length, body) without a compound-document container.

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace miniexcel {

// The format's own limits; cells beyond them would wrap or be dropped by readers.
constexpr unsigned kMaxRows = 16384;
constexpr unsigned kMaxColumns = 256;
constexpr size_t kMaxLabelLength = 255;

class excelValueAttributes {
public:
    virtual ~excelValueAttributes() = default;

    void SetFontIndex(int index);   // bits 6-7 of attribute byte 1
    void SetFormatIndex(int index); // bits 0-5 of attribute byte 1

    int m_row = 0;
    int m_column = 0;
    std::uint8_t m_attributes[3] = {0, 0, 0};
};

class excelCell : public excelValueAttributes {
public:
    enum : int { Empty = 0, Number = 1, Text = 2 };

    void SetNumber(double value);
    // The text's bytes are kept as given (labels carry code-page bytes, not UTF-8).
    void SetText(std::string_view text);

    int Type() const { return m_type; }
    double GetNumber() const { return m_number; }
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
    double m_number = 0.0;
    int m_type = Empty;
};

// Writes one record to a stream; false when a write failed.
class BIFFRecord {
public:
    virtual ~BIFFRecord() = default;
    virtual bool Write(std::FILE* stream) const = 0;
};

class excelBOF : public BIFFRecord {
public:
    bool Write(std::FILE* stream) const override;
};

class excelNUMBER : public BIFFRecord, public excelValueAttributes {
public:
    explicit excelNUMBER(const excelValueAttributes& cell, double value)
        : excelValueAttributes(cell), m_value(value) {}
    bool Write(std::FILE* stream) const override;

private:
    double m_value;
};

class excelLABEL : public BIFFRecord, public excelValueAttributes {
public:
    excelLABEL(const excelValueAttributes& cell, std::string_view text);
    bool Write(std::FILE* stream) const override;

private:
    std::string m_text; // at most 255 bytes
};

class excelEOF : public BIFFRecord {
public:
    bool Write(std::FILE* stream) const override;
};

class excelSheet {
public:
    // Grows the table as needed: rows up to r, then cells of row r up to c.
    excelCell& Cell(unsigned row, unsigned column);

    unsigned RowCount() const { return static_cast<unsigned>(m_rows.size()); }
    unsigned ColumnCount() const; // the longest row
    bool FitsLimits() const { return RowCount() <= kMaxRows && ColumnCount() <= kMaxColumns; }

    // Writes BOF, every number cell, every text cell (each group row by row), EOF, and closes
    // the stream in every case. False when the sheet exceeds the format's limits (then
    // nothing is written), when a write failed, or when the close failed.
    bool Write(std::FILE* stream);
    // The same on a stream the caller closes.
    bool WriteRecords(std::FILE* stream);

private:
    std::vector<std::vector<excelCell>> m_rows;
};

} // namespace miniexcel
