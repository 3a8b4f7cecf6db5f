/*
 * Turns the node and element blocks of an input mesh into a text file with a GRID section followed
 * by a CONC section. ConvertFile opens both files and hands the output to Convert, which reads the
 * input several times: once to size the progress steps, once for the version, then once for each
 * section. Control goes block by block through NextBlock, and ConvertNodes or ConvertElements
 * writes each record as soon as it is read. The passes share the reader's current line and
 * m_version, so the header must be read before any record.
 */
#include "mesh/FileFormatConversion.h"

#include "common/AtomicFile.h"
#include "common/CLocale.h"
#include "common/ProgressBar.h"
#include "mesh/MeshLoadFrame.h"
#include "mesh/MeshProgress.h"
#include "platform/Platform.h"

#include <cstdio>
#include <functional>
#include <memory>

namespace parsers {

namespace {

// unique_ptr calls this only for a non-null handle, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Limits the counting pass to 20 million lines. A longer file is still converted whole, since the
// count only spaces the progress updates.
constexpr long long kMaxPairs = 10000000;

} // namespace

bool CFileFormatConversion::ConvertFile(const std::filesystem::path& input, const std::filesystem::path& output) {
    File in(std::fopen(input.c_str(), "r"));
    if (!in) {
        platform::MessageBox("Couldn't open file " + input.string(), platform::MB_ICONERROR);
        return false;
    }
    // as every writer does, a read-only file is replaced only when the user says so
    if (!MayReplaceFile(output))
        return false;
    CAtomicFile out(output);
    if (!out) {
        platform::MessageBox("Couldn't create file " + output.string(), platform::MB_ICONERROR);
        return false;
    }
    // Numbers are read and printed with a decimal point while this lives, whatever the user's
    // locale.
    ScopedCNumericLocale cLocale;
    Attach(in.get());
    const bool converted = Convert(out.Get());
    const bool ok = out.Commit(converted);
    // A failed conversion has already shown its own message, so only a failed commit is told here.
    if (converted && !ok)
        platform::MessageBox("Error writing file " + output.string(), platform::MB_ICONERROR);
    return ok;
}

bool CFileFormatConversion::Convert(std::FILE* out) {
    {
        mesh::CMeshProgress progress("Convert FEMAP data to NUBRA data ...         0 lines");
        m_linePairs = 0;
        // An odd last line counts as a pair: 7 lines give 4.
        while (m_linePairs < kMaxPairs && ReadRawLine()) {
            ReadRawLine();
            ++m_linePairs;
            if (m_linePairs % 20000 == 0) {
                char text[80];
                std::snprintf(text, sizeof text, "Convert FEMAP data to NUBRA data ...%10lld lines", m_linePairs);
                progress.SetText(text);
            }
        }
    }
    std::rewind(m_file);
    if (ReadHeader(m_file) == 0)
        m_version = 4.5; // a file without block 100 is read with the layout of a new object
    std::rewind(m_file);
    Attach(m_file);

    // The records of every block numbered `wanted`, by convert(); false after a message.
    auto blocks = [this](int wanted, const std::function<bool()>& convert) {
        // Each call starts again from the top, so all nodes are written before the first element
        // even where the file mixes its blocks.
        std::rewind(m_file);
        Attach(m_file);
        for (;;) {
            const char* fault = nullptr;
            const int number = NextBlock(fault);
            if (number == kFileEnd)
                return true;
            if (number == kDamagedBlock) {
                platform::MessageBox(CMeshLoadFrame::LineErrorText(FileLine(), m_line, fault), platform::MB_ICONERROR);
                return false;
            }
            if (number != wanted)
                SkipBlock();
            else if (!convert())
                return false;
        }
    };
    long long nodes = 0, elements = 0;
    std::fputs("GRID    (I8,3E14.5)\n", out);
    if (!blocks(403, [&] { return ConvertNodes(out, nodes); }))
        return false;
    std::fputs("      -1\n", out);
    mesh::ShowStatus("Node data converted");
    std::fputs("CONC    (8I8)\n", out);
    if (!blocks(404, [&] { return ConvertElements(out, elements); }))
        return false;
    std::fputs("      -1\n", out);
    mesh::ShowStatus("Element data converted");
    return true;
}

bool CFileFormatConversion::ConvertNodes(std::FILE* out, long long& written) {
    mesh::CMeshProgress progress("Convert Nodes data:");
    // A file of 1,000,000 pairs updates the text every 2500 nodes. Below 400 pairs the quotient is
    // 0, and the minimum of 1 keeps the modulo below from dividing by zero.
    const long long every = std::max(1LL, m_linePairs / 400);
    for (;;) {
        if (!ReadRawLine() || BlockEndLine())
            return true;
        long long id = 0;
        double xyz[3];
        const int result = ReadNodeRecord(id, xyz);
        // The id -1 ends the records, not the block: its closing line must be passed too, or
        // NextBlock would start inside the block.
        if (result == RECORD_END) {
            SkipBlock();
            return true;
        }
        if (result != RECORD_OK) {
            platform::MessageBox("Error reading input file at node index : " + std::to_string(id), platform::MB_ICONERROR);
            return false;
        }
        // The blank and the 13 columns after it make up one E14.5 field.
        std::fprintf(out, "%8lld %13.5e %13.5e %13.5e\n", id, xyz[0], xyz[1], xyz[2]);
        if (++written % every == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "Convert Nodes data: %10lld nodes", written);
            progress.SetText(text);
        }
    }
}

bool CFileFormatConversion::ConvertElements(std::FILE* out, long long& written) {
    mesh::CMeshProgress progress("Convert Element data:");
    const long long every = std::max(1LL, m_linePairs / 400);
    std::array<int, 20> places{};
    for (;;) {
        if (!ReadRawLine() || BlockEndLine())
            return true;
        long long id = 0;
        int propertyId = 0, topology = 0;
        const int result = ReadElementRecord(id, propertyId, topology, places);
        if (result == RECORD_END) {
            SkipBlock();
            return true;
        }
        if (result != RECORD_OK) {
            platform::MessageBox("Error reading input file at elem index :" + std::to_string(id), platform::MB_ICONERROR);
            return false;
        }
        // The codes and node places the FEMAP mesh reader gives; other kinds are left out.
        const CFEMAPTopology* t = FindFEMAPTopology(topology);
        // The record has been read to its end by now, so the next one starts on a fresh line.
        if (!t)
            continue;
        std::fprintf(out, "%8lld%8d%8d", id, t->code, propertyId);
        // The last two digits of the code are the node count, at most the 8 that `places` holds.
        // For 308, the three leading values and five nodes fill the first line and three nodes go
        // on the second.
        const int n = t->code % 100;
        for (int k = 0; k < n; ++k) {
            std::fprintf(out, "%8d", places[static_cast<std::size_t>(t->places[static_cast<std::size_t>(k)])]);
            // at most eight values a line, one line end each
            if ((k == 4 || k == 12) && k != n - 1)
                std::fputc('\n', out);
        }
        std::fputc('\n', out);
        if (++written % every == 0) {
            char text[64];
            std::snprintf(text, sizeof text, "Convert Element data: %10lld elements", written);
            progress.SetText(text);
        }
    }
}

void CFileFormatConversion::WriteStepHeader(std::FILE* file, int step, int kind, double time) {
    // Needs its own guard, being static and callable outside ConvertFile. Step 1, kind 2, time 0.5
    // gives "    1    2 5.000e-01".
    ScopedCNumericLocale cLocale;
    std::fputs("STEP    (2I5,E10.0)\n", file);
    std::fprintf(file, "%5d%5d%10.3e\n", step, kind, time);
}

// The same line closes the GRID and CONC sections.
void CFileFormatConversion::WriteEnd(std::FILE* file) { std::fputs("      -1\n", file); }

} // namespace parsers
