#include <gtest/gtest.h>

#include "results/MiniExcel.h"

#include "ScratchFolder.h"
#include "XlsReadBack.h"

#include <cstdio>
#include <string>

using miniexcel::excelSheet;

namespace {

std::string Hex(const std::string& bytes) {
    std::string s;
    char b[4];
    for (unsigned char c : bytes) {
        std::snprintf(b, sizeof b, "%02X ", c);
        s += b;
    }
    return s;
}

// Writes the sheet to a file and returns its bytes; the writer closes the stream itself.
std::string WriteBytes(excelSheet& sheet, const ScratchDir& dir, bool* ok = nullptr) {
    const auto path = dir / "sheet.xls";
    std::FILE* f = std::fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr);
    const bool written = sheet.Write(f);
    if (ok)
        *ok = written;
    return ReadFileBytes(path);
}

const std::string kBof("\x09\x00\x04\x00\x02\x00\x10\x00", 8);
const std::string kEof("\x0A\x00\x00\x00", 4);

TEST(MiniExcel, LayoutMatchesHandWrittenFile) {
    ScratchDir dir;
    excelSheet sheet;
    sheet.Cell(0, 0).SetText("a");
    sheet.Cell(1, 2).SetNumber(1.5);
    bool ok = false;
    const std::string bytes = WriteBytes(sheet, dir, &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(Hex(bytes), Hex(ReadFileBytes(std::string(TOLV_FIXTURES) + "/xls/text_and_number.xls")));
}

TEST(MiniExcel, RecordRules) {
    ScratchDir dir;
    {
        excelSheet empty;
        EXPECT_EQ(Hex(WriteBytes(empty, dir)), Hex(kBof + kEof));
    }
    {
        // Numbers come before texts; a text overwritten by a number is a number; rows that
        // were only reached write nothing.
        excelSheet sheet;
        sheet.Cell(0, 1).SetText("b");
        sheet.Cell(0, 0).SetText("x");
        sheet.Cell(0, 0).SetNumber(2.0);
        sheet.Cell(5, 3);
        EXPECT_EQ(sheet.RowCount(), 6u);
        EXPECT_EQ(sheet.ColumnCount(), 4u);
        const std::string number("\x03\x00\x0F\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x40", 19);
        const std::string label("\x04\x00\x09\x00\x00\x00\x01\x00\x00\x00\x00\x01" "b", 13);
        EXPECT_EQ(Hex(WriteBytes(sheet, dir)), Hex(kBof + number + label + kEof));
    }
    {
        // Font and format index 3 give attribute byte 1 = 0xC3; a long text is cut to 255.
        excelSheet sheet;
        auto& cell = sheet.Cell(0, 0);
        cell.SetFontIndex(3);
        cell.SetFormatIndex(3);
        EXPECT_EQ(cell.m_attributes[1], 0xC3);
        cell.SetFormatIndex(0x45); // masked to 6 bits, the font bits stay
        EXPECT_EQ(cell.m_attributes[1], 0xC5);
        cell.SetFormatIndex(3);
        cell.SetText(std::string(300, 'z'));
        const std::string bytes = WriteBytes(sheet, dir);
        ASSERT_EQ(bytes.size(), 8u + 4u + 263u + 4u);
        EXPECT_EQ(Hex(bytes.substr(8, 12)), "04 00 07 01 00 00 00 00 00 C3 00 FF ");
        EXPECT_EQ(bytes.substr(20, 255), std::string(255, 'z'));
    }
}

TEST(MiniExcel, RefusesSheetsBeyondTheFormatAndReportsFailedWrites) {
    ScratchDir dir;
    excelSheet wide;
    wide.Cell(1, miniexcel::kMaxColumns).SetNumber(1.0);
    EXPECT_FALSE(wide.FitsLimits());
    bool ok = true;
    EXPECT_EQ(WriteBytes(wide, dir, &ok), "");
    EXPECT_FALSE(ok);

    excelSheet tall;
    tall.Cell(miniexcel::kMaxRows - 1, miniexcel::kMaxColumns - 1).SetNumber(1.0);
    EXPECT_TRUE(tall.FitsLimits());
    tall.Cell(miniexcel::kMaxRows, 0);
    EXPECT_FALSE(tall.FitsLimits());

    // A full device: the writes fail and the writer says so (and still closes the stream).
    if (std::FILE* full = std::fopen("/dev/full", "wb")) {
        excelSheet sheet;
        for (unsigned r = 0; r < 2000; ++r)
            sheet.Cell(r, 0).SetNumber(r);
        EXPECT_FALSE(sheet.Write(full));
    }
}

TEST(MiniExcel, ReadsBackWithIndependentReader) {
    ScratchDir dir;
    excelSheet sheet;
    sheet.Cell(0, 0).SetText("Step. no.");
    auto& phi = sheet.Cell(0, 1);
    phi.SetFontIndex(3);
    phi.SetFormatIndex(3);
    phi.SetText("\x83\xB3 [Wb]"); // capital phi in the Japanese code page
    sheet.Cell(1, 0).SetNumber(1);
    sheet.Cell(1, 1).SetNumber(-2.5e-7);
    sheet.Cell(2, 1).SetNumber(1e300);
    const auto path = dir / "sheet.xls";
    ASSERT_TRUE(sheet.Write(std::fopen(path.c_str(), "wb")));
    const auto dump = XlrdDump(path);
    if (!dump)
        GTEST_SKIP() << "python3-xlrd is not installed";
    EXPECT_EQ(*dump, "0\t0\ttext\tStep. no.\n"
                     "0\t1\ttext\t\xCE\xA6 [Wb]\n"
                     "1\t0\tnumber\t1.0\n"
                     "1\t1\tnumber\t-2.5e-07\n"
                     "2\t1\tnumber\t1e+300\n");
}

} // namespace
