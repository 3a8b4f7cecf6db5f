#pragma once
// Conversion of the mesh of a FEMAP neutral file into a NUBRA mesh file, record by record,
// without building the mesh in memory.

#include "mesh/FEMAPMeshReader.h"

#include <filesystem>

namespace parsers {

class CFileFormatConversion : public CFEMAPReader {
public:
    // true when the whole mesh was written; otherwise false after a message naming the fault,
    // or when the output is read-only and the user keeps it.
    bool ConvertFile(const std::filesystem::path& input, const std::filesystem::path& output);

    // Further records of the NUBRA layout, written by nothing here.
    static void WriteStepHeader(std::FILE* file, int step, int kind, double time);
    static void WriteEnd(std::FILE* file);

    long long m_linePairs = 0;

private:
    bool Convert(std::FILE* out);
    bool ConvertNodes(std::FILE* out, long long& written);
    bool ConvertElements(std::FILE* out, long long& written);
};

// Stand-ins beside the conversion: no behaviour of their own yet.
class CFEMAPWriter {
public:
    CFEMAPWriter() = default;
    virtual ~CFEMAPWriter() = default;
};

class CFEMAPPostWriter : public CFEMAPWriter {};

} // namespace parsers
