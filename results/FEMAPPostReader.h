#pragma once
// Reader of post files in the FEMAP neutral layout: output sets (block 450) give the
// steps, output vectors (blocks 451 and 1051) one component each, named and coded by the
// file itself.

#include <cstdio>

#include "common/FreeFormat.h"
#include "results/PostData.h"
#include "results/PostReadCommon.h"

namespace parsers {

class CFEMAPPostReader : public CFreeFormat {
public:
    // Reads the whole file into data (whose mesh view the caller has set). 1 on success;
    // 0 after a message, with data as it was before the call. The caller owns the file.
    // `path` names the file in messages.
    int ReadPostData(postProcessor::CPostData* data, std::FILE* file, const std::string& path = {});
    // Header block: "   -1", "   100", title, version, "   -1". The version, or 0 when the
    // two first lines are missing or the version is below 1.
    double ReadHeader(std::FILE* file);

    postProcessor::CPostCut m_cut;

private:
    // The layout has no comment lines: one passed over inside a block shifts the lines behind
    // it, and is told.
    void OnCommentLine(std::string_view line) override;
    void Tell(std::string_view stood, std::string read);
    bool m_inBlock = false;

    int ReadBlocks(postProcessor::CPostData& staging, std::FILE* file);
    int ReadOutputSet(postProcessor::CPostStepData& header);
    int ReadVectors(postProcessor::CPostData& data, const postProcessor::CPostStepData& header, bool runs);
};

} // namespace parsers
