// libFuzzer target of the result readers: every input is read as a post file of each layout
// (NUBRA, FEMAP neutral, I-DEAS universal, on a mesh of 12 nodes and elements), as an 'output'
// file and as a 'motion' file. Each read must end in results or a message: no crash, no leak,
// no read or write outside a table, and a refused post file leaves the results held as they were.

#include "platform/RecordingPlatform.h"
#include "results/FEMAPPostReader.h"
#include "results/IDEASPostReader.h"
#include "results/NUBRAPostReader.h"
#include "results/OutputReader.h"
#include "results/PostData.h"
#include "results/PostOutputData.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

std::unique_ptr<std::FILE, FileCloser> Open(const char* data, std::size_t size) {
    return std::unique_ptr<std::FILE, FileCloser>(fmemopen(const_cast<char*>(data), size, "r"));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || size > 1 << 16)
        return 0;
    platform::RecordingPlatform rec;
    const char* text = reinterpret_cast<const char*>(data);
    std::vector<int> positions(12);
    for (int i = 0; i < 12; ++i)
        positions[static_cast<std::size_t>(i)] = i;
    postProcessor::CPostMeshView mesh;
    mesh.m_nodeCount = mesh.m_elementCount = 12;
    mesh.m_maxNodeId = mesh.m_maxElementId = 12;
    mesh.m_nodePositions = positions;
    mesh.m_elementPositions = positions;
    for (int layout = 0; layout < 3; ++layout) {
        postProcessor::CPostData post;
        post.SetMesh(mesh);
        const int components = post.m_componentCount;
        auto f = Open(text, size);
        if (!f)
            return 0;
        int ok = 0;
        if (layout == 0) {
            parsers::CNUBRAPostReader reader;
            ok = reader.ReadPostData(&post, f.get(), "magnetic.nbl");
        } else if (layout == 1) {
            parsers::CFEMAPPostReader reader;
            ok = reader.ReadPostData(&post, f.get());
        } else {
            parsers::CIDEASPostReader reader;
            ok = reader.ReadPostData(&post, f.get(), "magnetic.unv");
        }
        if (!ok && post.m_componentCount != components)
            __builtin_trap(); // a refused file must leave the results as they were
    }
    {
        postProcessor::CPostOutputData output;
        postProcessor::CConvergenceData convergence;
        auto f = Open(text, size);
        parsers::COutputReader reader;
        if (f)
            reader.ReadOutputFile(&output, &convergence, f.get());
    }
    {
        postProcessor::CPostMotionData motion;
        auto f = Open(text, size);
        parsers::CMotionReader reader;
        if (f)
            reader.ReadMotionFile(&motion, f.get());
    }
    return 0;
}
