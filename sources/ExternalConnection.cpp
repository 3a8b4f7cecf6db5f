/*
 * Checks, writes and reads the CIRCUIT block: a header with the sizes and three mode numbers, the
 * series ids, up to three blocks of matrix values, one line per power supply and END. The modes
 * decide how many values each matrix has, so the header sizes the arrays before the values are
 * read into them. Writing starts with the check for a problem and puts nothing in the file when
 * there is one. The read helpers report bad input by throwing, and the reader turns that into one
 * message and the result 0.
 */
#include "sources/ExternalConnection.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "sources/SourceText.h"

#include <cstdint>

namespace externalCircuitConnection {

namespace {

// Carries no text: Read catches it and shows the same message for every cause.
struct CircuitError {};

// Sizes beyond these are a broken file, not a circuit anybody draws.
constexpr int kMaxCircuitSize = 100000;
// Applies both to series times supplies and to the triangle of the series. A count of 4471 gives
// 9997156 entries and passes; 4472 gives 10001628 and is refused.
constexpr std::int64_t kMaxMatrixEntries = 10000000;

// Entries of a lower triangle with its diagonal: n = 3 gives 1 + 2 + 3 = 6.
std::size_t Triangle(std::size_t n) { return n * (n + 1) / 2; }

// Mode 0 stores the triangle, mode 1 one value per series, any other mode nothing. Problem and
// Read both size by this, so they agree on what a mode needs.
std::size_t ArraySize(int mode, std::size_t n) {
    return mode == 0 ? Triangle(n) : (mode == 1 ? n : 0);
}

// Turns the end of the file into a CircuitError, so callers need no check of their own.
std::string NeedDataLine(std::FILE* file) {
    auto line = ReadDataLine(file);
    if (!line)
        throw CircuitError{};
    return *line;
}

// A row starts on a new line: the solver passes over what its line holds after the values it
// took (told: a value too many, or the first of a row that lost one of its own).
void EndRun(TokenCursor& cursor) {
    // Drains the cursor and joins what is left with single spaces, so that one message covers the
    // whole rest of the row.
    std::string token, left;
    while (cursor.Next(token))
        left += (left.empty() ? "" : " ") + token;
    if (!left.empty())
        sectionio::Told(left, "passed over: after the values of the row");
}

// "Start a new line": the first token of the next line that holds one.
double NewLineReal(std::FILE* file, TokenCursor& cursor) {
    // The leftovers must be told before Restart below, which gives the cursor another line.
    EndRun(cursor);
    std::string token;
    for (;;) {
        cursor.Restart(NeedDataLine(file));
        if (cursor.Next(token))
            break;
    }
    // A token that is no number ends the whole read; it is not skipped or taken as 0.
    auto v = ToReal(token);
    if (!v)
        throw CircuitError{};
    return *v;
}

// Takes the further values of a row that NewLineReal has begun. A missing token and one that is
// not a number both end the read.
double NextReal(std::FILE* file, TokenCursor& cursor) {
    auto token = NextListToken(file, cursor);
    if (!token)
        throw CircuitError{};
    auto v = ToReal(*token);
    if (!v)
        throw CircuitError{};
    return *v;
}

// Eight significant digits are kept, so 1.23456789 is written as 1.2345679. The space after each
// value separates neighbours even when one fills all 14 columns, as -1.2345679e-05 does.
void WriteRealRow(std::FILE* file, const std::vector<double>& values, std::size_t first, std::size_t count) {
    for (std::size_t i = 0; i < count; ++i)
        std::fprintf(file, "%14.8g ", values[first + i]);
    std::fprintf(file, "\n");
}

// The caller must have checked the array size, since the values are indexed without a test. Mode 2
// writes nothing, not even the title.
void WriteMatrix(std::FILE* file, const char* title, int mode, const std::vector<double>& values,
                 std::size_t n) {
    if (mode == 0) {
        std::fprintf(file, "%s\n", title);
        // Rows grow by one value: for n = 3 they start at 0, 1 and 3 and hold 1, 2 and 3 values.
        std::size_t at = 0;
        for (std::size_t i = 1; i <= n; ++i) {
            WriteRealRow(file, values, at, i);
            at += i;
        }
    } else if (mode == 1) {
        std::fprintf(file, "%s\n", title);
        WriteRealRow(file, values, 0, n);
    }
}

// Fills an array that already has the size ArraySize gives, in the order WriteMatrix uses. Each
// triangle row must begin on a new line, while mode 1 is a single row.
void ReadMatrix(std::FILE* file, TokenCursor& cursor, int mode, std::vector<double>& values, std::size_t n) {
    if (mode == 0) {
        std::size_t at = 0;
        for (std::size_t i = 1; i <= n; ++i) {
            // Counted from 0, row r and column c land at r * (r + 1) / 2 + c, so row 2, column 1
            // is entry 4.
            values[at++] = NewLineReal(file, cursor);
            for (std::size_t k = 1; k < i; ++k)
                values[at++] = NextReal(file, cursor);
        }
    } else if (mode == 1 && n > 0) {
        values[0] = NewLineReal(file, cursor);
        for (std::size_t i = 1; i < n; ++i)
            values[i] = NextReal(file, cursor);
    }
}

} // namespace

// Mode 2 means no external inductances or resistances. As a connection mode it is neither 0 nor 1,
// which leaves the choice to EffectiveConnectionMode.
void CExternalConnectionCircuit::Reset() {
    m_inductanceMode = 2;
    m_resistanceMode = 2;
    m_connectionMode = 2;
    m_regionFactor = 1.0;
    m_regionParallel = 1.0;
    m_powerSupplies.clear();
    m_series.clear();
    m_inductances.clear();
    m_resistances.clear();
    m_connections.clear();
}

// The matrix is stored row by row, a row per series and a column per supply. It need not be
// square: three series and two supplies with rows 1 0, 0 1 and 0 0 count as unit. The comparison
// is exact, and a matrix of the wrong size is not unit.
bool CExternalConnectionCircuit::ConnectionsAreUnit() const {
    const std::size_t n = m_series.size(), m = m_powerSupplies.size();
    if (m_connections.size() != n * m)
        return false;
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = 0; k < m; ++k)
            if (m_connections[j * m + k] != (j == k ? 1.0 : 0.0))
                return false;
    return true;
}

bool CExternalConnectionCircuit::UnitConnectionsAssumed() const {
    // The writer writes a mode outside 0..2 as 2.
    const auto none = [](int mode) { return mode < 0 || mode >= 2; };
    return none(m_inductanceMode) && none(m_resistanceMode);
}

// The order matters: MakeUnitConnections sets the mode to 0, so the 1 has to be stored after it.
void CExternalConnectionCircuit::AssumeUnitConnections() {
    MakeUnitConnections();
    m_connectionMode = 1;
}

int CExternalConnectionCircuit::EffectiveConnectionMode() const {
    const std::size_t n = m_series.size(), m = m_powerSupplies.size();
    const bool full = m_connections.size() == n * m;
    // Comes before the stored mode, so even a stored 0 with its own matrix gives 1 when both other
    // modes are none.
    if (UnitConnectionsAssumed())
        return 1;
    if (m_connectionMode == 0 || m_connectionMode == 1)
        return m_connectionMode;
    // A mode the file cannot carry: write what the stored matrix says.
    return (full && !ConnectionsAreUnit()) ? 0 : 1;
}

// Returns the first finding only. Array sizes are compared just where the values would be written:
// a connection matrix of the wrong size passes in mode 1, and leftover inductances or resistances
// pass in mode 2.
std::string CExternalConnectionCircuit::Problem() const {
    const std::size_t n = m_series.size(), m = m_powerSupplies.size();
    if (m == 0)
        return "the circuit has no power supply";
    if (n == 0)
        return "the circuit has no field source";
    if (EffectiveConnectionMode() == 0 && m_connections.size() != n * m)
        return "the connection matrix does not match the field sources and power supplies";
    if (m_inductances.size() != ArraySize(m_inductanceMode, n) && m_inductanceMode != 2)
        return "the external inductances do not match the field sources";
    if (m_resistances.size() != ArraySize(m_resistanceMode, n) && m_resistanceMode != 2)
        return "the external resistances do not match the field sources";
    return "";
}

// Asks Problem, so the test that stops Write and the text shown to the user cannot disagree.
int CExternalConnectionCircuit::IsValid() const { return Problem().empty() ? 1 : 0; }

// Replaces the stored matrix and marks it as given in full. Two series and three supplies give 1 0
// 0, then 0 1 0.
void CExternalConnectionCircuit::MakeUnitConnections() {
    const std::size_t n = m_series.size(), m = m_powerSupplies.size();
    m_connectionMode = 0;
    m_connections.assign(n * m, 0.0);
    for (std::size_t j = 0; j < n; ++j)
        for (std::size_t k = 0; k < m; ++k)
            m_connections[j * m + k] = (j == k) ? 1.0 : 0.0;
}

int CExternalConnectionCircuit::Write(std::FILE* file) {
    if (!IsValid())
        return 0;

    const int n = SeriesCount(), m = SupplyCount();
    // Only the local copies are brought into range; the members keep their odd value.
    const int inMode = (m_inductanceMode >= 0 && m_inductanceMode <= 2) ? m_inductanceMode : 2;
    const int resMode = (m_resistanceMode >= 0 && m_resistanceMode <= 2) ? m_resistanceMode : 2;
    const int conMode = EffectiveConnectionMode();
    // The circuit takes over the mode that goes into the header, which is why Write is not const.
    // The stored matrix entries stay as they are.
    if (UnitConnectionsAssumed())
        m_connectionMode = 1;
    std::fprintf(file, "* CIRCUIT *\n");
    std::fprintf(file, "CIRCUIT\n");
    std::fprintf(file, "* NO_SERIES * NO_POWER_SUPPLIES * REGION_FACTOR * IN_IND * IN_RES * IN_CON*\n");
    // Both forms hold the same seven values in the order Read scans them; only the spacing
    // differs.
    if (inMode == 0 && resMode == 0 && conMode == 0)
        std::fprintf(file, "%5d          %5d      %12.9g      0      0      0      %12.9g\n", n, m,
                     m_regionFactor, m_regionParallel);
    else
        std::fprintf(file, "%5d          %5d      %12.9g  %5d  %5d  %5d    %12.9g\n", n, m, m_regionFactor,
                     inMode, resMode, conMode, m_regionParallel);
    std::fprintf(file, "* SERIES_IDS * \n");
    // All ids go on one line, and only the first number of each entry is saved. Read sets the
    // second to 0.
    for (const CThreeInt& s : m_series)
        std::fprintf(file, "%3d ", s.m_first);
    std::fprintf(file, "\n");
    WriteMatrix(file, "* SERIES_EXTERNAL_INDUCTANCE *", inMode, m_inductances, static_cast<std::size_t>(n));
    WriteMatrix(file, "* SERIES_EXTERNAL_RESISTANCE *", resMode, m_resistances, static_cast<std::size_t>(n));
    if (conMode == 0) {
        std::fprintf(file, "* CONNEXION MATRIX *\n");
        for (int j = 0; j < n; ++j)
            WriteRealRow(file, m_connections, static_cast<std::size_t>(j) * m, static_cast<std::size_t>(m));
    } else {
        // Mode 1 writes no matrix values; Read builds the unit matrix from the two sizes.
        std::fprintf(file, "* CONNEXION MATRIX *\n");
        std::fprintf(file, "* ASSUMED TO BE A UNIT SQUARE MATRIX *\n");
    }
    std::fprintf(file, "* POWER_SUPPLY_ID * TYPE * TIME_ID * INITIAL_CURRENT*\n");
    for (int k = 0; k < m; ++k) {
        const auto& p = m_powerSupplies[static_cast<std::size_t>(k)];
        // The id is the position counted from 1, and TYPE is the inverse of the flag:
        // current-driven is written as 0, voltage-driven as 1.
        std::fprintf(file, "%5d %5d %5d %14.8g\n", k + 1, p.m_currentDriven ? 0 : 1, p.m_timeId, p.m_initialCurrent);
    }
    std::fprintf(file, "END\n");
    return 1;
}

// Each pass of the loop takes either the header with all its data or the END line. END before a
// header succeeds and changes nothing. A read that fails partway returns 0 and leaves the members
// it has set so far.
int CExternalConnectionCircuit::Read(std::FILE* file) {
    try {
        bool headerSeen = false;
        for (;;) {
            const std::string line = NeedDataLine(file);
            const std::string word = FirstWord(line);
            if (word.empty())
                throw CircuitError{};
            if (EqualsNoCase(word, "END")) {
                if (!OnlyOneWord(line))
                    sectionio::Told(line, "the text after END is ignored");
                return 1;
            }
            // A second header would lay a second set of data over the first.
            if (headerSeen)
                throw CircuitError{};
            headerSeen = true;

            int n = 0, m = 0, inMode = 0, resMode = 0, conMode = 0;
            double factor = 0.0, parallel = 0.0;
            const int read =
                ScanLine(line.c_str(), "%d %d %lf %d %d %d %lf", &n, &m, &factor, &inMode, &resMode, &conMode, &parallel);
            // Only the two sizes and the region factor are required. Modes left out stay 0, so a
            // header of 5 2 1.0 expects full matrices, starting with 15 inductances.
            if (read < 3)
                throw CircuitError{};
            sectionio::TellShort(read, 7, line);
            // The products are formed in 64 bits because two sizes of 100000 give 10000000000,
            // beyond a 32-bit int. The triangle limit holds whatever the modes are.
            if (n < 0 || m < 0 || n > kMaxCircuitSize || m > kMaxCircuitSize ||
                static_cast<std::int64_t>(n) * m > kMaxMatrixEntries ||
                (static_cast<std::int64_t>(n) * (n + 1)) / 2 > kMaxMatrixEntries)
                throw CircuitError{};
            // The solver takes a mode outside its range as 0, the full matrix.
            m_inductanceMode = sectionio::InRangeOr(inMode, 0, 2, 0, "IN_IND");
            m_resistanceMode = sectionio::InRangeOr(resMode, 0, 2, 0, "IN_RES");
            m_connectionMode = sectionio::InRangeOr(conMode, 0, 1, 0, "IN_CON");
            m_regionFactor = factor;
            m_regionParallel = parallel;

            const std::size_t un = static_cast<std::size_t>(n), um = static_cast<std::size_t>(m);
            // The arrays must have their full size here, as the code below stores by index. The
            // connection matrix gets all its entries in mode 1 too.
            m_series.assign(un, CThreeInt());
            m_powerSupplies.assign(um, CExternalConnectionCircuitPowerSource());
            m_inductances.assign(ArraySize(m_inductanceMode, un), 0.0);
            m_resistances.assign(ArraySize(m_resistanceMode, un), 0.0);
            m_connections.assign(un * um, 0.0);

            // One cursor serves the ids and all matrices, so the start of each row can tell what
            // the row before left over.
            TokenCursor cursor;
            for (std::size_t i = 0; i < un; ++i) {
                std::optional<std::string> token;
                // The first id must begin on a fresh line. This cursor has held no line yet, so
                // there are no leftovers to tell, as NewLineReal would do.
                if (i == 0) {
                    std::string t;
                    for (;;) {
                        cursor.Restart(NeedDataLine(file));
                        if (cursor.Next(t))
                            break;
                    }
                    token = t;
                } else {
                    token = NextListToken(file, cursor);
                }
                int id = 0;
                if (!token || ScanLine(token->c_str(), "%d", &id) != 1)
                    throw CircuitError{};
                m_series[i].m_first = id;
                m_series[i].m_second = 0;
            }
            // The matrices carry no marker of their own in the data, so this order has to match
            // the one in Write.
            ReadMatrix(file, cursor, m_inductanceMode, m_inductances, un);
            ReadMatrix(file, cursor, m_resistanceMode, m_resistances, un);
            if (m_connectionMode == 0) {
                for (std::size_t j = 0; j < un; ++j) {
                    // With no supplies a row has no first entry to store.
                    if (um == 0)
                        break;
                    m_connections[j * um] = NewLineReal(file, cursor);
                    for (std::size_t k = 1; k < um; ++k)
                        m_connections[j * um + k] = NextReal(file, cursor);
                }
            } else {
                for (std::size_t j = 0; j < un; ++j)
                    for (std::size_t k = 0; k < um; ++k)
                        m_connections[j * um + k] = (j == k) ? 1.0 : 0.0;
            }
            // The supplies are read as whole lines without the cursor, so leftovers of the last
            // row have to be told here.
            EndRun(cursor);
            for (std::size_t k = 0; k < um; ++k) {
                const std::string supply = NeedDataLine(file);
                int id = 0, type = 0, timeId = 0, extra = 0;
                double current = 0.0;
                // Older files may carry a fifth value, which nothing uses; ours write four. The
                // id is the supply's position, as the solver takes it.
                const int n = ScanLine(supply.c_str(), "%d %d %d %lf %d", &id, &type, &timeId, &current, &extra);
                // The initial current may be missing and then stays 0.
                if (n < 3)
                    throw CircuitError{};
                sectionio::TellShort(n, 4, supply);
                if (n > 4 && sectionio::AllValuesNeeded())
                    sectionio::Told(supply, "the fifth value " + std::to_string(extra) + " is not used");
                if (id != static_cast<int>(k) + 1)
                    sectionio::Told(supply, "POWER_SUPPLY_ID " + std::to_string(id) + ": read as " +
                                                std::to_string(k + 1) + ", the supply's position");
                if (type != 0 && type != 1)
                    sectionio::Told(supply, "TYPE " + std::to_string(type) + ": read as 1 (voltage-driven)");
                // Only type 0 gives a current-driven supply; every other number gives a
                // voltage-driven one.
                m_powerSupplies[k].m_currentDriven = (type == 0) ? 1 : 0;
                m_powerSupplies[k].m_timeId = timeId;
                m_powerSupplies[k].m_initialCurrent = current;
            }
        }
    } catch (const CircuitError&) {
        platform::MessageBox("Error reading file: Circuit", platform::MB_ICONERROR);
        return 0;
    }
}

} // namespace externalCircuitConnection
