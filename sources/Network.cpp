/*
 * Reads, checks and prints the NETWORK block of the solver input: the circuit elements with their
 * current-voltage tables. The network takes lines up to END, finds the kind by the first word and
 * hands the line to a new element, which fetches any further lines it needs, such as an equation
 * or a switch schedule. An element keeps its values and also a finished text line, m_text; Write
 * prints that text, so FormatLine must run after a value changes and before writing. Failures
 * inside the block travel as NetworkError up to the nearest Read, which shows a message and
 * returns 0.
 */
#include "sources/Network.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "sources/SourceText.h"

#include <climits>
#include <cmath>
#include <cstdarg>
#include <cstdlib>

namespace externalCircuitConnection {

namespace {

// The position in this table is the element kind, so the order must follow the NET_ constants. A
// kind added there without a keyword here would leave a null pointer at the end.
constexpr const char* kKeywords[kNetworkElementKindCount] = {
    "FEM", "R", "L", "M", "C", "CPS", "VPS", "D1", "D2", "EQ", "SETV", "SETI", "SWITCH", "TAB", "VR", "TR"};

// More on/off pairs than this is a broken count, not a switch schedule.
constexpr int kMaxSwitchPairs = 1000000;

// A type of its own, so that the catch blocks below take just the format errors raised here; other
// exceptions pass through.
struct NetworkError {
    std::string text;
};

void ShowFileError(const std::string& text) {
    platform::MessageBox("Error reading file: " + text, platform::MB_ICONERROR);
}

std::string Printf(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Printf(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    int n = std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    if (n < 0)
        return std::string();
    // vsnprintf returns the length without the terminator, so 511 characters still fit the 512
    // bytes.
    if (static_cast<std::size_t>(n) < sizeof buffer)
        return std::string(buffer, static_cast<std::size_t>(n));
    // A longer text is formatted a second time at its exact size: for 600 characters the string
    // gets 601 places and is cut back to 600. The arguments must be started anew, as the first
    // pass has used them up.
    std::string out(static_cast<std::size_t>(n) + 1, '\0');
    va_start(args, format);
    std::vsnprintf(out.data(), out.size(), format, args);
    va_end(args);
    out.resize(static_cast<std::size_t>(n));
    return out;
}

} // namespace

const char* NetworkKeyword(int kind) {
    // A kind outside the table gives an empty string instead of an access past its ends.
    return (kind >= 0 && kind < kNetworkElementKindCount) ? kKeywords[kind] : "";
}

std::string FormatFactor(double value) {
    std::string text = Printf("%f", value);
    // The short form is kept when it reads back as the same number. 0.5 gives "0.500000", but one
    // third would come back from "0.333333" as another value, so it is written with 17 digits as
    // 0.33333333333333331, enough to restore a double exactly.
    if (std::strtod(text.c_str(), nullptr) == value)
        return text;
    return Printf("%.17g", value);
}

const char* CExternalConnectionNetworkElement::FailureText(int kind) {
    switch (kind) {
    case NET_FEM: case NET_CPS: case NET_VPS: return "NETWORK: CVS/CPS/FEM";
    case NET_R: case NET_L: case NET_M: case NET_C: case NET_TR: return "NETWORK: R/L/M/C/TR";
    case NET_D1: case NET_D2: return "NETWORK: D1/D2";
    case NET_EQ: return "NETWORK: EQ";
    case NET_SETV: case NET_SETI: return "NETWORK: SETV/SETI";
    case NET_SWITCH: return "NETWORK: SWITCH";
    case NET_TAB: return "NETWORK: TAB";
    case NET_VR: return "NETWORK: VR";
    default: return "NETWORK";
    }
}

// Rebuilds m_text, the line that Write prints, from the members. Code that changes the id, nodes
// or values has to call this, or the old line goes to the file. A kind without a case leaves the
// text as it is.
void CExternalConnectionNetworkElement::FormatLine() {
    // The integer column of FEM, CPS, VPS, TAB and VR, truncated toward zero; the value of the
    // other kinds (a resistance of 1e12 ohm) need not fit an int and is never converted.
    const bool fits = m_value1 > INT_MIN - 1.0 && m_value1 < INT_MAX + 1.0;
    // Converting a double outside the range of int is undefined in C++, hence the test first. 12.9
    // becomes 12, while 3e9 and a NaN, which fails both comparisons, become 0.
    const int v = fits ? static_cast<int>(m_value1) : 0;
    switch (m_kind) {
    case NET_FEM: m_text = Printf("FEM %5d %5d %5d %5d", m_id, m_startNode, m_endNode, v); break;
    case NET_R: m_text = Printf("R   %5d %5d %5d %14.8g", m_id, m_startNode, m_endNode, m_value1); break;
    case NET_L: m_text = Printf("L   %5d %5d %5d %14.8g", m_id, m_startNode, m_endNode, m_value1); break;
    case NET_M: m_text = Printf("M   %5d %5d %5d %14.8g", m_id, m_startNode, m_endNode, m_value1); break;
    case NET_C: m_text = Printf("C   %5d %5d %5d %14.8g", m_id, m_startNode, m_endNode, m_value1); break;
    case NET_CPS: m_text = Printf("CPS %5d %5d %5d %5d", m_id, m_startNode, m_endNode, v); break;
    case NET_VPS: m_text = Printf("VPS %5d %5d %5d %5d", m_id, m_startNode, m_endNode, v); break;
    case NET_D1:
        m_text = Printf("D1 %5d %5d %5d %14.8g %14.8g", m_id, m_startNode, m_endNode, m_value1, m_value2);
        break;
    case NET_D2:
        m_text = Printf("D2 %5d %5d %5d %14.8g %14.8g", m_id, m_startNode, m_endNode, m_value1, m_value2);
        break;
    case NET_EQ: m_text = Printf("EQ %5d %5d %5d", m_id, m_startNode, m_endNode); break;
    case NET_SETV: m_text = Printf("SETV %5d %19.14lf", m_id, m_value1); break;
    case NET_SETI: m_text = Printf("SETI %5d %19.14lf", m_id, m_value1); break;
    case NET_SWITCH:
        m_text = Printf("SWITCH %5d %5d %5d %19.14lf %19.14lf", m_id, m_startNode, m_endNode, m_value1, m_value2);
        break;
    case NET_TAB: m_text = Printf("TAB %5d %5d %5d %5d", m_id, m_startNode, m_endNode, v); break;
    case NET_VR: m_text = Printf("VR %5d %5d %5d %5d", m_id, m_startNode, m_endNode, v); break;
    case NET_TR: m_text = Printf("TR %5d %5d  %5d %19.14lf", m_id, m_startNode, m_endNode, m_value1); break;
    default: break;
    }
}

// Stores the text without raising m_equationLineCount, so the caller has to keep the count; an
// index outside the array is ignored.
void CExternalConnectionNetworkElement::SetEquationLine(int index, const std::string& text) {
    if (index >= 0 && index < kMaxEquationLines)
        m_equationLines[static_cast<std::size_t>(index)] = text;
}

// Takes lines until one contains ";;", the array is full or the file ends. It reports success in
// all three cases; a missing ";;" is found later by Problem.
int CExternalConnectionNetworkElement::ReadEquationLines(std::FILE* file) {
    m_equationLineCount = 0;
    while (m_equationLineCount < kMaxEquationLines) {
        // Raw lines are read so that the equation text arrives as it stands, which is why lines
        // starting with an asterisk have to be skipped here by hand. A blank line is stored and
        // counted.
        auto raw = ReadRawLine(file);
        if (!raw)
            break; // end of file: nothing more to store
        if (!raw->empty() && (*raw)[0] == '*')
            continue;
        const std::string text = fieldSource::TrimLeft(*raw);
        SetEquationLine(m_equationLineCount, text);
        ++m_equationLineCount;
        if (text.find(";;") != std::string::npos)
            break;
    }
    return 1;
}

int CExternalConnectionNetworkElement::Read(std::FILE* file, const std::string& line) {
    // m_kind must be set before the call, since it selects the layout; an unknown kind reads
    // nothing and still counts as success.
    if (m_kind < 0 || m_kind >= kNetworkElementKindCount)
        return 1;
    try {
        const char* failure = FailureText(m_kind);
        int id = 0, start = 0, end = 0, iv = 0;
        double a = 0.0, b = 0.0;
        switch (m_kind) {
        case NET_FEM: case NET_CPS: case NET_VPS: case NET_TAB: case NET_VR:
            // The scan result includes the keyword, so it is one above the number of values: four
            // numbers give 5. The fourth is scanned as an integer and then kept in m_value1 like
            // the values of the other kinds.
            if (fieldSource::ScanKeywordLine(line, "%d %d %d %d", &id, &start, &end, &iv) < 5)
                throw NetworkError{failure};
            a = iv;
            break;
        case NET_R: case NET_L: case NET_M: case NET_C: case NET_TR:
            if (fieldSource::ScanKeywordLine(line, "%d %d %d %lf", &id, &start, &end, &a) < 5)
                throw NetworkError{failure};
            break;
        case NET_D1: case NET_D2:
            // The second value may be missing: "D1 4 2 3 0.7" scans as 5, b stays 0.0, and
            // TellShort is told 4 of 5 values. The call sits in the else branch because read
            // exists just within this if statement.
            if (const int read = fieldSource::ScanKeywordLine(line, "%d %d %d %lf %lf", &id, &start, &end, &a, &b);
                read < 5)
                throw NetworkError{failure};
            else
                sectionio::TellShort(read - 1, 5, line);
            break;
        case NET_EQ:
            if (fieldSource::ScanKeywordLine(line, "%d %d %d", &id, &start, &end) < 4)
                throw NetworkError{failure};
            break;
        case NET_SETV: case NET_SETI:
            if (fieldSource::ScanKeywordLine(line, "%d %lf", &id, &a) < 3)
                throw NetworkError{failure};
            break;
        case NET_SWITCH:
            if (fieldSource::ScanKeywordLine(line, "%d %d %d %lf %lf", &id, &start, &end, &a, &b) < 6)
                throw NetworkError{failure};
            break;
        default:
            break;
        }
        // Members are set after the keyword line has been scanned in full, so a bad first line
        // leaves the element unchanged.
        m_id = id;
        // SETV and SETI lines carry no nodes; the zeros of the local variables must not overwrite
        // the members.
        if (m_kind != NET_SETV && m_kind != NET_SETI) {
            m_startNode = start;
            m_endNode = end;
        }
        m_value1 = a;
        m_value2 = b;
        if (m_kind == NET_EQ)
            ReadEquationLines(file);
        if (m_kind == NET_SWITCH) {
            auto head = ReadDataLine(file);
            int count = 0, phase = 0, timeId = 0;
            double cycle = 0.0;
            // A missing line counts as 0 values, so the test below throws before head is
            // dereferenced. Count, cycle and phase are required, and the time id stays 0 when it
            // is absent.
            const int read = head ? fieldSource::ScanValueLine(*head, "%d %lf %d %d", &count, &cycle, &phase, &timeId) : 0;
            if (read < 3 || count < 0 || count > kMaxSwitchPairs)
                throw NetworkError{failure};
            sectionio::TellShort(read, 4, *head);
            m_cycle = cycle;
            m_phaseOp = phase;
            m_timeId = timeId;
            // The old schedule is dropped once the new head line has proved readable.
            m_switchTimes.clear();
            for (int i = 0; i < count; ++i) {
                auto pair = ReadDataLine(file);
                CSwitchOnOffTime t;
                if (!pair || fieldSource::ScanValueLine(*pair, "%lf %lf", &t.m_onTime, &t.m_offTime) < 2)
                    throw NetworkError{failure};
                m_switchTimes.push_back(t);
            }
            m_switchCount = count;
        }
        FormatLine();
        return 1;
    } catch (const NetworkError& error) {
        // Brings the count back in line with the pairs stored. If 5 are announced and the third is
        // bad, two remain and the count becomes 2.
        m_switchCount = static_cast<int>(m_switchTimes.size());
        ShowFileError(error.text);
        return 0;
    }
}

int CExternalConnectionNetworkElement::Write(std::FILE* file) const {
    fieldSource::WriteTextLine(file, m_text);
    if (m_kind == NET_EQ) {
        for (int i = 0; i < m_equationLineCount && i < kMaxEquationLines; ++i)
            fieldSource::WriteTextLine(file, m_equationLines[static_cast<std::size_t>(i)]);
    } else if (m_kind == NET_SWITCH) {
        std::fprintf(file, "* NO_DATA * CYCLE * PHASE_OP * TIME_ID *\n");
        // The number comes from the list and not from m_switchCount, so it agrees with the pairs
        // printed below even if the list was edited.
        std::fprintf(file, "%5d %10.7lf %5d %5d\n", static_cast<int>(m_switchTimes.size()), m_cycle, m_phaseOp,
                     m_timeId);
        std::fprintf(file, "* ON_TIME   *   OFF_TIME  *\n");
        for (const CSwitchOnOffTime& t : m_switchTimes)
            std::fprintf(file, "%19.14lf %19.14lf\n", t.m_onTime, t.m_offTime);
    }
    return 1;
}

// The elements and tables are held by unique_ptr, so they are duplicated one by one and the two
// networks share nothing through these lists. A new data member has to be added here, in operator=
// and, if it has a default, in Reset.
CExternalConnectionNetwork::CExternalConnectionNetwork(const CExternalConnectionNetwork& other)
    : CExternalConnection(other), m_theta(other.m_theta) {
    for (const auto& e : other.m_elements)
        m_elements.push_back(std::make_unique<CExternalConnectionNetworkElement>(*e));
    for (const auto& t : other.m_tables)
        m_tables.push_back(std::make_unique<CTable>(*t));
}

CExternalConnectionNetwork& CExternalConnectionNetwork::operator=(const CExternalConnectionNetwork& other) {
    if (this != &other) {
        // The full copy is made before anything is exchanged, so an exception while copying leaves
        // this network as it was. The former elements are deleted together with copy, which makes
        // pointers to them invalid.
        CExternalConnectionNetwork copy(other);
        std::swap(m_regionFactor, copy.m_regionFactor);
        std::swap(m_regionParallel, copy.m_regionParallel);
        std::swap(m_theta, copy.m_theta);
        std::swap(m_elements, copy.m_elements);
        std::swap(m_tables, copy.m_tables);
    }
    return *this;
}

void CExternalConnectionNetwork::Reset() {
    m_regionFactor = 1.0;
    m_regionParallel = 1.0;
    m_theta = 0.5;
    while (!m_elements.empty())
        m_elements.pop_back();
    while (!m_tables.empty())
        m_tables.pop_back();
}

// Expects the NETWORK line to be consumed already and reads up to END; the end of the file before
// that is an error. Elements and tables are added to those present, so call Reset first for a
// clean start. What was read before a failure stays.
int CExternalConnectionNetwork::Read(std::FILE* file) {
    try {
        for (;;) {
            auto line = ReadDataLine(file);
            if (!line)
                throw NetworkError{"NETWORK"};
            const std::string word = FirstWord(*line);
            if (word.empty())
                throw NetworkError{"NETWORK"};
            if (EqualsNoCase(word, "END")) {
                if (!OnlyOneWord(*line))
                    sectionio::Told(*line, "the text after END is ignored");
                // The normal way out of the loop; the other exits are exceptions.
                return 1;
            }
            if (EqualsNoCase(word, "TABLE")) {
                int count = 0;
                // A second TABLE line adds its tables to those before, as the solver reads it.
                if (ScanKeywordLineCount(*line, count) < 2 || count <= 0)
                    throw NetworkError{"NETWORK: TABLE"};
                for (int i = 0; i < count; ++i) {
                    auto table = std::make_unique<CTable>();
                    table->m_type = TABLE_CURRENT_VOLTAGE;
                    if (!table->Read(file, TABLE_CURRENT_VOLTAGE))
                        throw NetworkError{"NETWORK: TAB"};
                    m_tables.push_back(std::move(table));
                }
                continue;
            }
            int kind = -1;
            for (int k = 0; k < kNetworkElementKindCount; ++k)
                if (EqualsNoCase(word, kKeywords[k]))
                    kind = k;
            // The solver passes over a line whose first word is no keyword of the block: a
            // misspelt element, or a line left over by the one before; said, not silent.
            if (kind < 0) {
                sectionio::Told(*line, BeginsAsNumber(word) ? "passed over: numbers where a keyword belongs"
                                                            : "passed over: \"" + word + "\" is no keyword of the network");
                continue;
            }
            auto element = std::make_unique<CExternalConnectionNetworkElement>();
            element->m_kind = kind;
            // The element has shown its own message by now; this one adds the keyword and ends the
            // block. The element joins the list after a successful read, so a half-read one is
            // discarded.
            if (!element->Read(file, *line))
                throw NetworkError{std::string("NETWORK: ") + kKeywords[kind]};
            m_elements.push_back(std::move(element));
        }
    } catch (const NetworkError& error) {
        ShowFileError(error.text);
        return 0;
    }
}

int CExternalConnectionNetwork::ScanKeywordLineCount(const std::string& line, int& count) {
    return fieldSource::ScanKeywordLine(line, "%d", &count);
}

int CExternalConnectionNetwork::Write(std::FILE* file) const {
    // Without elements no block is written, even if tables or factors are set, and this counts as
    // success.
    if (m_elements.empty())
        return 1;
    std::fprintf(file, "* NETWORK * REGION_FACTOR *\n");
    std::fprintf(file, "NETWORK %s   %s\n", FormatFactor(m_regionFactor).c_str(),
                 FormatFactor(m_regionParallel).c_str());
    // The tables go ahead of the elements, wherever their lines stood in the file that was read.
    if (!m_tables.empty()) {
        std::fprintf(file, "TABLE %5d\n", static_cast<int>(m_tables.size()));
        for (std::size_t i = 0; i < m_tables.size(); ++i)
            m_tables[i]->Write(file, TABLE_CURRENT_VOLTAGE, static_cast<int>(i));
    }
    for (const auto& e : m_elements)
        e->Write(file);
    std::fprintf(file, "* END NETWORK *\n");
    std::fprintf(file, "END\n");
    return 1;
}

// Returns the text for the first equation that lacks its end mark, or an empty string when there
// is none.
std::string CExternalConnectionNetwork::Problem() const {
    for (const auto& e : m_elements) {
        if (e->m_kind != NET_EQ)
            continue;
        const int n = e->m_equationLineCount;
        // The mark is looked for in the last stored line, where ReadEquationLines stops: with 3
        // lines that is index 2. The test for n <= 0 must come first, as it keeps the index from
        // becoming -1.
        if (n <= 0 || e->m_equationLines[static_cast<std::size_t>(n - 1)].find(";;") == std::string::npos)
            return "the equation of network element EQ " + std::to_string(e->m_id) + " does not end with \";;\"";
    }
    return "";
}

} // namespace externalCircuitConnection
