// libFuzzer target of one mesh reader, chosen by TOLV_FUZZ_FORMAT at compile time (see
// run_fuzz.sh). Every input must end in a load or a message: no crash, no leak, no read or
// write outside a table. Each load goes behind a small mesh held, so the append path and the
// "mesh left as it was" rule are exercised too.

#include "mesh/MeshData.h"
#include "mesh/MeshLoadFrame.h"
#include "platform/RecordingPlatform.h"

#include <cstdint>
#include <cstdio>
#include <cstring>

#ifndef TOLV_FUZZ_FORMAT
#define TOLV_FUZZ_FORMAT 3
#endif

namespace {

const char* kHeld = "GRID\n1 0 0 0\n2 1 0 0\n3 0 1 0\n4 0 0 1\n-1\nCONC\n1 304 7 1 2 3 4\n-1\n";

int Read(mesh::CMeshData& m, int format, const char* data, std::size_t size, bool append, bool extract) {
    std::FILE* f = fmemopen(const_cast<char*>(data), size, "r");
    if (!f)
        return 0;
    const int ok = parsers::ReadMeshFile(m, format, f, nullptr, extract, append);
    std::fclose(f);
    return ok;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 16)
        return 0;
    platform::RecordingPlatform rec;
    const char* text = reinterpret_cast<const char*>(data);
    {
        mesh::CMeshData m;
        Read(m, TOLV_FUZZ_FORMAT, text, size, false, true);
    }
    mesh::CMeshData held;
    if (!Read(held, mesh::MFF_NUBRA, kHeld, std::strlen(kHeld), false, false))
        __builtin_trap();
    const int nodes = held.m_nodeCount;
    if (!Read(held, TOLV_FUZZ_FORMAT, text, size, true, true) && held.m_nodeCount != nodes)
        __builtin_trap(); // a failed append must leave the mesh held as it was
    return 0;
}
