#pragma once
// Saves of the 'output' and 'motion' results: the selected columns over a range of steps as
// comma- or tab-separated time series or amplitude spectra, and every column of every step
// of the output data as an XLS sheet.
//
// The stream writers leave their stream open and answer false when there was nothing to
// write or a write failed. The file functions own their file: they say in a message box
// when there is nothing to write (and then create no file), when the file cannot be opened
// and when a write or the close fails.

#include "results/PostOutputData.h"

#include <cstdio>
#include <filesystem>

namespace miniexcel {
class excelSheet;
}

namespace postProcessor {

// Format codes of SaveSelection; any code other than these three writes the time TSV.
enum SaveFormatCode : int { kSaveTimeTsv = 0, kSaveTimeCsv = 1, kSaveSpectrumCsv = -1, kSaveSpectrumTsv = -2 };

inline constexpr const char* kNoOutputToExportText = "No output results to export.";
inline constexpr const char* kNoResultsToSaveText = "No results to save.";
inline constexpr const char* kCouldNotOpenOutputText = "Couldn't open output file.";
inline constexpr const char* kCouldNotWriteOutputText = "Couldn't write output file:\n";
inline constexpr const char* kTooLargeForXlsText =
    "Too many rows or columns for an XLS sheet (at most 16384 rows and 256 columns).";

// The first step has a set, its first set a group, and that group a component.
bool HasResultShape(const CPostOutputData& data);
bool HasResultShape(const CPostMotionData& data);

// first and last are positions in m_steps, first <= last.
bool SaveSelection(const CPostOutputData& data, int first, int last, int code, std::FILE* stream);
bool WriteTimeCsv(const CPostOutputData& data, int first, int last, std::FILE* stream);
bool WriteTimeTsv(const CPostOutputData& data, int first, int last, std::FILE* stream);
bool WriteSpectrumCsv(const CPostOutputData& data, int first, int last, std::FILE* stream);
bool WriteSpectrumTsv(const CPostOutputData& data, int first, int last, std::FILE* stream);

bool SaveSelection(const CPostMotionData& data, int first, int last, int code, std::FILE* stream);
bool WriteTimeCsv(const CPostMotionData& data, int first, int last, std::FILE* stream);
bool WriteTimeTsv(const CPostMotionData& data, int first, int last, std::FILE* stream);
bool WriteSpectrumCsv(const CPostMotionData& data, int first, int last, std::FILE* stream);
bool WriteSpectrumTsv(const CPostMotionData& data, int first, int last, std::FILE* stream);

// Whole-file saves with their messages; true when the file was written and closed.
bool SaveSelectionToFile(const CPostOutputData& data, int first, int last, int code,
                         const std::filesystem::path& path);
bool SaveSelectionToFile(const CPostMotionData& data, int first, int last, int code,
                         const std::filesystem::path& path);

// The sheet of the output data: row 0 the headers ("Step. no.", "Time step", the column
// labels), then one row per step. False when the data has no results.
bool FillOutputSheet(const CPostOutputData& data, miniexcel::excelSheet& sheet);
// File > Export > Output data: the sheet written to a file.
bool ExportXls(const CPostOutputData& data, const std::filesystem::path& path);

} // namespace postProcessor
