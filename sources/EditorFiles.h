#pragma once
// The editors' own data files: B-H curves as two-column text (H, B per line) and magnet
// distributions as a material id with a row count followed by element rows (id, MX, MY, MZ).
// A reader fills the table only when the whole file is good; otherwise it answers the message
// naming the bad line and leaves the table as it was.

#include "common/ReadNotes.h"
#include "common/Table.h"

#include <string>
#include <vector>

namespace fieldSource {

// Writes `text` as the whole file, atomically (common/AtomicFile.h). False when anything failed
// (the old file is then untouched).
bool WriteTextFileAtomic(const std::string& path, const std::string& text);

struct BHFileRead {
    std::string error; // empty when the file was read
    double hOffset = 0; // added to every H from the first negative one on (a suggested Hc)
    double bOffset = 0;
    readnotes::CReadNotes notes; // rows passed over that held a value ("*****")
};
// Lines of two numbers; blank lines and lines starting with "*" are passed over, and a row whose
// value the solver printed as "*****" is told in `notes`. From the first negative B on, its
// absolute value is added to every B (the same for H).
BHFileRead ReadBHFile(const std::string& path, CTable& curve);
// One "H B" line per point, each number in its shortest exact form.
std::string FormatBHFile(const CTable& curve);

// B-H checks: 0 good, 1 fewer than 2 points, 2 not strictly rising in both H and B.
enum BHCurveVerdict { BH_GOOD = 0, BH_TOO_FEW = 1, BH_NOT_MONOTONOUS = 2 };
int CheckBHCurve(const std::vector<double>& h, const std::vector<double>& b);
// B at |H| by linear interpolation; the last B above the last point, 0 below the first.
double BAtH(const std::vector<double>& h, const std::vector<double>& b, double H);
// The point "Add last point" appends: a vacuum slope of 0.01 T beyond the last point.
inline constexpr double kLastPointDeltaB = 0.01;
inline constexpr double kLastPointDeltaH = 7957.747154594767;

// "* MAT_ID  * NO_ELEMENTS  *", the id and row count line, then the rows as the input file's
// element magnetisation table.
std::string FormatMagnetDistributionFile(const CTable& table);
// Into `table` (type 4, its id the file's material id) only when every row was read.
std::string ReadMagnetDistributionFile(const std::string& path, CTable& table);

} // namespace fieldSource
