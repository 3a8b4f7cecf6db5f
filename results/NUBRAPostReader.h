#pragma once
// Reader of post files in the NUBRA layout, blank- or comma-separated: "STEP" headers,
// then "DISP" / "STRE" (node values) and "EVAL" (element values) sections of records
// "id v1 .. vn" ended by a negative id.

#include <cstdio>
#include <string>

#include "mesh/NUBRAMeshReader.h"
#include "results/PostData.h"
#include "results/PostReadCommon.h"

namespace parsers {

class CNUBRAPostReader : public CNUBRAReader {
public:
    // Reads the whole file into data (whose mesh view the caller has set). 1 on success;
    // 0 after a message, with data as it was before the call. The caller owns the file.
    int ReadPostData(postProcessor::CPostData* data, std::FILE* file, const std::string& fileName);
    void ClassifyFileName();

    int m_columnCount = 0;
    std::string m_fileName;
    int m_kind = 0;
    // Bytes the file is read by at a time.
    std::size_t m_blockSize = std::size_t(1) << 20;
    postProcessor::CPostCut m_cut;
    bool m_inSection = false;
    bool m_valuesTold = false; // values outside any section told

private:
    // A record whose id the solver could not print ("*****") is a comment line to the layout:
    // passed over, and told.
    void OnCommentLine(std::string_view line) override;
    int ReadSteps(postProcessor::CPostData& staging);
    int ReadSection(postProcessor::CPostData& data, const postProcessor::CPostStepData& header, int location,
                    bool displacement);
};

} // namespace parsers
