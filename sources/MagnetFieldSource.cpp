/*
 * Reads, writes and checks one magnet source of the solver input file. The keyword line gives a
 * count and an input type, and the type decides which lines follow: orders or expressions first,
 * then the material lines, or a single material line with a table. Read and Write take the same
 * branches in the same order, so a change to one needs the same change in the other. Reading steps
 * throw MagnetError, which Read turns into a message and a 0. ReadBackProblem names the states
 * that Write puts out but Read would misplace.
 */
#include "sources/MagnetFieldSource.h"

#include "common/LineFunctions.h"
#include "common/SectionReading.h"
#include "platform/Platform.h"
#include "sources/SourceText.h"

namespace fieldSource {

namespace {

// Carries the name of the failed step up to the catch in Read, where it ends the error message.
struct MagnetError {
    std::string text;
};

// A distribution larger than this is a broken count, not a magnet.
constexpr int kMaxMagnetRows = 10000000;
// Limits the harmonic orders and the material lines, which are appended one by one; table rows
// have the larger limit above.
constexpr int kMaxMagnetItems = 1000000;

// Returns the next data line, or throws with the given text at the end of the file, so that
// callers can scan the result without a test.
std::string NeedLine(std::FILE* file, const std::string& text) {
    auto line = ReadDataLine(file);
    if (!line)
        throw MagnetError{text};
    return *line;
}

} // namespace

// The column count set here is the one Read allocates again before it fills the table; the two
// must agree.
CFieldSourceMAGNET::CFieldSourceMAGNET() {
    m_type = SOURCE_MAGNET;
    m_name = "MAGNET";
    m_distribution.m_type = TABLE_MAGNETIZATION;
    m_distribution.AllocateColumns(4);
}

// Copies through the derived type, because the base class keeps its copy constructor protected.
std::unique_ptr<CFieldSource> CFieldSourceMAGNET::Clone() const { return std::make_unique<CFieldSourceMAGNET>(*this); }

// Collects expression lines until three of them contain ";;" or kMaxMagnetHandLines are held,
// whichever comes first. Whatever follows is then read as material lines. The result is 1 in every
// case.
int CFieldSourceMAGNET::ReadHandWrittenLines(std::FILE* file) {
    m_handLineCount = 0;
    int ends = 0;
    while (m_handLineCount < kMaxMagnetHandLines && ends < 3) {
        auto raw = ReadRawLine(file);
        std::string text;
        if (raw) {
            // Raw lines still include the titles, so they are dropped here and do not count
            // towards the limit. The test comes before the trimming: only a '*' in the first
            // column marks a title.
            if (!raw->empty() && (*raw)[0] == '*')
                continue;
            text = TrimLeft(*raw);
        }
        m_handLines[static_cast<std::size_t>(m_handLineCount++)] = text;
        // Counts lines, not marks: "a;; b;;" on one line is one end. ReadBackProblem counts in the
        // same way.
        if (text.find(";;") != std::string::npos)
            ++ends;
        if (!raw)
            break; // nothing more to read
    }
    return 1;
}

// Appends to m_orders and m_materials without clearing them, so it expects a newly made source.
// After a failure the fields read so far stay set.
int CFieldSourceMAGNET::Read(std::FILE* file, const std::string& line, const CSourceContext&) {
    try {
        int series = 0, timeId = 0, count = 0, inputType = 0;
        const int read = ScanKeywordLine(line, "%d %d %d %d", &series, &timeId, &count, &inputType);
        // The keyword counts as one of the values read. "MAGNET 1 0 2" gives 4 and passes, with
        // the input type left at 0, MAGNET_REGULAR; TellShort then gets 3 of 4.
        if (read < 4)
            throw MagnetError{"MAGNET"};
        sectionio::TellShort(read - 1, 4, line);
        if (count < 0 || count > kMaxMagnetRows)
            throw MagnetError{"MAGNET"};
        m_seriesNo = series;
        m_timeId = timeId;
        m_inputType = inputType;

        if (m_inputType == MAGNET_ORDERS) {
            int orders = 0, poles = 0;
            double angle = 0.0;
            if (ScanValueLine(NeedLine(file, "MAGNET: ORDERS"), "%d %d %lf", &orders, &poles, &angle) < 3 ||
                orders < 0 || orders > kMaxMagnetItems)
                throw MagnetError{"MAGNET: ORDERS"};
            m_noPoles = poles;
            m_angle = angle;
            for (int i = 0; i < orders; ++i) {
                const std::string label = "MAGNET: ORDER[" + std::to_string(i) + "]";
                CFieldSourceMagnetOrder order;
                if (ScanValueLine(NeedLine(file, label), "%d %lf", &order.m_order, &order.m_amplitude) < 2)
                    throw MagnetError{label};
                m_orders.push_back(order);
            }
        } else if (m_inputType == MAGNET_HANDWRITTEN) {
            ReadHandWrittenLines(file);
        }

        // For this type the count is the number of table rows, not of materials: one material line
        // comes first, then the table. IN_ROTOR may be missing and is then 0.
        if (m_inputType == MAGNET_DISTRIBUTED) {
            CFieldSourceMagnetElement element;
            int rotor = 0;
            const std::string elementLine = NeedLine(file, "MAGNET: EQUATION ELEMENT");
            const int values = ScanValueLine(elementLine, "%d %d %d", &element.m_matId, &element.m_coordId, &rotor);
            if (values < 2)
                throw MagnetError{"MAGNET: EQUATION ELEMENT"};
            sectionio::TellShort(values, 3, elementLine);
            m_inRotor = rotor;
            m_materials.push_back(element);
            m_distribution.Clear();
            m_distribution.AllocateColumns(4);
            m_distribution.SetRowCount(count);
            return m_distribution.Read(file, TABLE_MAGNETIZATION) ? 1 : 0;
        }

        // The first check allowed for table rows; from here the count means material lines, so the
        // tighter limit applies.
        if (count > kMaxMagnetItems)
            throw MagnetError{"MAGNET"};
        for (int i = 0; i < count; ++i) {
            CFieldSourceMagnetElement element;
            // Hand-written magnetisation has no components on its material lines. Every other type
            // that gets here, orders included, needs all five values, as Write puts them out.
            if (m_inputType == MAGNET_HANDWRITTEN) {
                if (ScanValueLine(NeedLine(file, "MAGNET: EQUATION ELEMENT"), "%d %d", &element.m_matId,
                                  &element.m_coordId) < 2)
                    throw MagnetError{"MAGNET: EQUATION ELEMENT"};
            } else {
                if (ScanValueLine(NeedLine(file, "MAGNET: ELEMENT"), "%d %d %lf %lf %lf", &element.m_matId,
                                  &element.m_coordId, &element.m_m[0], &element.m_m[1], &element.m_m[2]) < 5)
                    throw MagnetError{"MAGNET: ELEMENT"};
            }
            m_materials.push_back(element);
        }
        return 1;
    } catch (const MagnetError& error) {
        platform::MessageBox("Error reading input file : " + error.text, platform::MB_ICONERROR);
        return 0;
    }
}

int CFieldSourceMAGNET::Write(std::FILE* f, const CSourceContext&) const {
    // The count has to match what Read expects for the type: one material with a table of 500 rows
    // writes 500, three regular materials write 3.
    const int count = m_inputType == MAGNET_DISTRIBUTED ? m_distribution.GetRowCount() : GetPartCount();
    std::fprintf(f, "* MAGNET * SERIES_ID * TIME_ID * NO_MAT_ID * INPUT_TYPE *\n");
    std::fprintf(f, "MAGNET       %5d         %5d       %5d   %5d\n", m_seriesNo, m_timeId, count, m_inputType);
    if (m_inputType == MAGNET_ORDERS) {
        std::fprintf(f, "*  NO_ORDERS   *    NO_POLES  *   ANGLE(deg)   *\n");
        std::fprintf(f, "%5d %5d %19.14lf\n", static_cast<int>(m_orders.size()), m_noPoles, m_angle);
        if (!m_orders.empty()) {
            std::fprintf(f, "* ORDER * AMPLITUDE *\n");
            for (const auto& o : m_orders)
                std::fprintf(f, " %5d   %19.14f\n", o.m_order, o.m_amplitude);
        }
    } else if (m_inputType == MAGNET_HANDWRITTEN) {
        std::fprintf(f, "* MXYZ(x,y,z) * xyz(m) *\n");
        for (int i = 0; i < m_handLineCount && i < kMaxMagnetHandLines; ++i)
            WriteTextLine(f, m_handLines[static_cast<std::size_t>(i)]);
    }
    // With no materials the written count is 0 and Read expects no further lines. The exception is
    // a distributed source with rows, which ReadBackProblem reports.
    if (m_materials.empty())
        return 1;
    if (m_inputType == MAGNET_HANDWRITTEN) {
        std::fprintf(f, "*  MAT_ID * COORD_ID *\n");
        for (const auto& m : m_materials)
            std::fprintf(f, " %5d  %5d\n", m.m_matId, m.m_coordId);
    } else if (m_inputType == MAGNET_DISTRIBUTED) {
        std::fprintf(f, "*  MAT_ID * COORD_ID * IN_ROTOR *\n");
        std::fprintf(f, " %5d  %5d  %5d\n", m_materials[0].m_matId, m_materials[0].m_coordId, m_inRotor);
        m_distribution.Write(f, TABLE_MAGNETIZATION, 0);
    } else {
        std::fprintf(f, "*  MAT_ID * COORD_ID *  MX or MR  *   MY or MT  *    MZ   *\n");
        for (const auto& m : m_materials)
            std::fprintf(f, " %5d  %5d %14.8g %14.8g %14.8g\n", m.m_matId, m.m_coordId, m.m_m[0], m.m_m[1], m.m_m[2]);
    }
    return 1;
}

// Tests only the two types whose following lines Read cannot delimit by the count alone.
std::string CFieldSourceMAGNET::ReadBackProblem() const {
    const std::string name = "MAGNET " + std::to_string(m_seriesNo);
    if (m_inputType == MAGNET_DISTRIBUTED && m_materials.size() != 1)
        return name + ": a distributed magnetisation needs exactly one material";
    if (m_inputType == MAGNET_HANDWRITTEN) {
        int ends = 0;
        for (int i = 0; i < m_handLineCount && i < kMaxMagnetHandLines; ++i)
            if (m_handLines[static_cast<std::size_t>(i)].find(";;") != std::string::npos)
                ++ends;
        // With fewer ends the reader would go on into the material lines; with more it would stop
        // at the third and take the remaining text for materials.
        if (ends != 3)
            return name + ": the hand-written magnetisation needs three functions, each ended by \";;\"";
    }
    return "";
}

} // namespace fieldSource
