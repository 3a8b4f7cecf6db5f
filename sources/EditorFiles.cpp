/*
 * Reads and writes B-H curves and magnetization distributions as text, and checks and interpolates
 * B-H curves. Both readers skip blank and asterisk lines, split the rest into tokens and demand an
 * exact number of finite values. They fill a local table and assign it to the caller's only after
 * the whole file has passed, so a failed read leaves the caller's table as it was. The formatters
 * return text, and WriteTextFileAtomic puts text on disk.
 */
#include "sources/EditorFiles.h"

#include "common/AtomicFile.h"
#include "common/LineFunctions.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>

namespace fieldSource {

namespace {

// Larger distributions than this are taken for a damaged count.
constexpr long kMaxDistributionRows = 10000000;

// Gives the shortest digits that read back as the same double, whatever the locale. Such a form
// fits well within 64 characters, so the result's error code is not tested.
std::string Shortest(double value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

std::string LineError(int lineNo, const std::string& what) {
    return "Line " + std::to_string(lineNo) + " of the file " + what + ".";
}

// The whitespace-separated tokens of a line.
std::vector<std::string> Tokens(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> tokens;
    std::string t;
    while (in >> t)
        tokens.push_back(t);
    return tokens;
}

bool Skipped(const std::string& line) {
    // Counting \r as blank keeps the empty lines of a CRLF file from being parsed as data.
    const auto first = line.find_first_not_of(" \t\r\n");
    return first == std::string::npos || line[first] == '*';
}

// Exactly n numbers from `from` to the line end: a value too many is damage like one too few.
bool Reals(const std::vector<std::string>& tokens, std::size_t from, std::size_t n, double* out) {
    if (tokens.size() != from + n)
        return false;
    for (std::size_t i = 0; i < n; ++i) {
        std::optional<double> v = ToReal(tokens[from + i]);
        // Infinity and NaN are refused even if they parse. Values before the failing one are
        // already in out, so callers must ignore it on false.
        if (!v || !std::isfinite(*v))
            return false;
        out[i] = *v;
    }
    return true;
}

} // namespace

bool WriteTextFileAtomic(const std::string& path, const std::string& text) {
    return WriteFileAtomically(path, [&text](std::FILE* file) {
        // A short write makes the callback return false, which reports the failure to
        // WriteFileAtomically.
        return std::fwrite(text.data(), 1, text.size(), file) == text.size();
    });
}

BHFileRead ReadBHFile(const std::string& path, CTable& curve) {
    BHFileRead result;
    std::ifstream in(path);
    if (!in) {
        result.error = "problem opening data file";
        return result;
    }
    CTable read;
    read.m_type = curve.m_type;
    read.AllocateColumns(2);
    bool hShifted = false, bShifted = false;
    std::string line;
    int lineNo = 0, row = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        if (Skipped(line)) {
            // A number too wide for its field is printed as asterisks: a row, not a comment.
            const std::size_t stars = line.find("*****");
            // Only a run of five or more asterisks at the start of the line's text is noted; a
            // shorter run is an ordinary comment and passes silently.
            if (stars != std::string::npos && stars == line.find_first_not_of(" \t"))
                result.notes.Add(lineNo, line, "passed over: a value printed as \"*****\" is no number");
            continue;
        }
        double v[2];
        if (!Reals(Tokens(line), 0, 2, v)) {
            result.error = LineError(lineNo, "does not hold two numbers");
            return result;
        }
        // The first negative value of a column fixes its offset, which is then added to that row
        // and the later ones. If H starts at -100, the offset is 100, so -100 is stored as 0 and
        // 50 as 150. H and B are shifted independently, and both offsets are returned so the
        // caller can know the shift.
        if (!bShifted && v[1] < 0) {
            bShifted = true;
            result.bOffset = std::fabs(v[1]);
        }
        if (!hShifted && v[0] < 0) {
            hShifted = true;
            result.hOffset = std::fabs(v[0]);
        }
        read.SetRow(row++, v[0] + result.hOffset, v[1] + result.bOffset);
    }
    if (row == 0) {
        result.error = "The file holds no point.";
        return result;
    }
    read.SetRowCount(row);
    // The file holds only points, so the id and name are carried over from the caller's curve
    // before it is replaced.
    read.m_id = curve.m_id;
    read.m_name = curve.m_name;
    curve = read;
    return result;
}

std::string FormatBHFile(const CTable& curve) {
    std::string text;
    for (int i = 0; i < curve.GetRowCount(); ++i)
        text += Shortest(curve.GetValue(0, i)) + " " + Shortest(curve.GetValue(1, i)) + "\n";
    return text;
}

int CheckBHCurve(const std::vector<double>& h, const std::vector<double>& b) {
    const std::size_t n = std::min(h.size(), b.size());
    if (n < 2)
        return BH_TOO_FEW;
    // Both columns must rise strictly, so a repeated value fails, and the negated comparisons make
    // NaN fail too. If the lengths differ, only the shared leading part is checked.
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (!(h[i + 1] > h[i]) || !(b[i + 1] > b[i]))
            return BH_NOT_MONOTONOUS;
    return BH_GOOD;
}

// Linear interpolation on the magnitude of H, held at the last B beyond the end of the curve. With
// h = {0, 100} and b = {0, 1}, H = -50 gives 0.5. The h values must rise strictly, as CheckBHCurve
// tests, or the division could be by zero.
double BAtH(const std::vector<double>& h, const std::vector<double>& b, double H) {
    const std::size_t n = std::min(h.size(), b.size());
    if (n == 0)
        return 0;
    H = std::fabs(H);
    if (H > h[n - 1])
        return b[n - 1];
    for (std::size_t i = 0; i + 1 < n; ++i)
        if (h[i] <= H && H <= h[i + 1])
            return b[i] + (b[i + 1] - b[i]) * (H - h[i]) / (h[i + 1] - h[i]);
    return 0;
}

std::string FormatMagnetDistributionFile(const CTable& table) {
    // Both heading lines start with an asterisk, so ReadMagnetDistributionFile skips them as
    // comments.
    std::string text = "* MAT_ID  * NO_ELEMENTS  *\n";
    char line[256];
    std::snprintf(line, sizeof line, "\t%5d          %5d\n", table.m_id, table.GetRowCount());
    text += line;
    text += "* ELEM_ID * MX * MY * MZ *\n";
    for (int i = 0; i < table.GetRowCount(); ++i) {
        // Components are rounded to eight decimals, so unlike the B-H text this does not keep each
        // double exactly.
        std::snprintf(line, sizeof line, "%10d   %12.8lf   %12.8lf   %12.8lf\n", table.GetId(i), table.GetValue(0, i),
                      table.GetValue(1, i), table.GetValue(2, i));
        text += line;
    }
    return text;
}

std::string ReadMagnetDistributionFile(const std::string& path, CTable& table) {
    std::ifstream in(path);
    if (!in)
        return "problem of opening data file";
    std::string line;
    int lineNo = 0;
    // Steps to the next data line, leaving it in line and its number in lineNo for the error
    // messages. Skipped lines still count, so the numbers match the file.
    auto nextLine = [&]() -> bool {
        while (std::getline(in, line)) {
            ++lineNo;
            if (!Skipped(line))
                return true;
        }
        return false;
    };
    if (!nextLine())
        return "problem of reading data file";
    std::vector<std::string> head = Tokens(line);
    // The size is tested before indexing, so a heading with one token or three ends up as the same
    // error as one that does not parse.
    std::optional<int> id = head.size() == 2 ? ToInt(head[0]) : std::nullopt;
    std::optional<int> count = head.size() == 2 ? ToInt(head[1]) : std::nullopt;
    if (!id || !count || *count < 0 || *count > kMaxDistributionRows)
        return LineError(lineNo, "does not hold a material id and a row count");
    CTable read;
    read.m_type = TABLE_MAGNETIZATION;
    read.AllocateColumns(4);
    for (int row = 0; row < *count; ++row) {
        if (!nextLine())
            return "The file ends before its " + std::to_string(*count) + " rows.";
        std::vector<std::string> t = Tokens(line);
        std::optional<int> elem = t.empty() ? std::nullopt : ToInt(t[0]);
        double v[3];
        if (!elem || !Reals(t, 1, 3, v))
            return LineError(lineNo, "does not hold an element id and three numbers");
        read.SetRowWithId(row, *elem, v[0], v[1], v[2]);
    }
    // A row beyond the count is a doubled row or a count that is off, never passed over.
    if (nextLine())
        return LineError(lineNo, "is a row beyond the " + std::to_string(*count) + " rows of its count");
    read.SetRowCount(*count);
    read.m_id = *id;
    table = read;
    // An empty string means success; the other returns carry the message.
    return "";
}

} // namespace fieldSource
