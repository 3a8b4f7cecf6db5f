#pragma once
// Reader of post files in the I-DEAS universal layout: datasets 55 (node values), 56
// (element values) and 2414 (three node values), with fixed-column records.

#include <cstdio>
#include <string>

#include "common/FixedFormat.h"
#include "results/PostData.h"
#include "results/PostReadCommon.h"

namespace parsers {

class CIDEASPostReader : public CFixedFormat {
public:
    // Reads the whole file into data (whose mesh view the caller has set). 1 on success;
    // 0 after a message, with data as it was before the call. The caller owns the file.
    int ReadPostData(postProcessor::CPostData* data, std::FILE* file, const std::string& fileName);
    void ClassifyFileName();
    // Values per record of datasets 55 (location 0) and 56 (location 1) by result kind.
    static int ColumnCount(int kind, int location);

    int m_columnCount = 0;
    std::string m_fileName;
    int m_kind = 0;
    int m_elementSteps = 0;
    postProcessor::CPostCut m_cut;
    int m_nodeSteps = 0;

private:
    // True when the line read last is the file's last: values missing there were cut off.
    bool CutHere();
    // The time of a dataset header's line; false after the message when it holds none.
    bool HeaderTime(std::string_view line, postProcessor::CPostStepData& header);
    int ReadDatasets(postProcessor::CPostData& staging);
    int ReadDataset(postProcessor::CPostData& data, int dataset);
    int StepNumberFrom(const char* line);
};

} // namespace parsers
