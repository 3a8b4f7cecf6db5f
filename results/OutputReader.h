#pragma once
// Reader of the solver's 'output' file: the convergence history of the time steps and,
// per output step, the integral results under their block headers. A log written for
// people: lines are recognised by their first characters and anything else is skipped.
// No line is refused for what it says: a word where a number stands reads as its leading
// number, a line that looks like damaged data is passed over, and each such line is told in
// one warning after the read (results/ResultRead.h). The read fails only where a value cannot
// be held (nan, inf, beyond range) or where values would be taken from the next item.

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_set>

#include "common/FreeFormat.h"
#include "results/PostOutputData.h"

namespace postProcessor {
class ReadProgress;
class CResultRead;
}

namespace parsers {

class COutputReader : public CFreeFormat {
public:
    // Appends what the file holds to the two objects (the caller clears them first). 1 when
    // the end of the file was reached; 0 after a message. The caller owns the file; `path`
    // names it in messages.
    int ReadOutputFile(postProcessor::CPostOutputData* output, postProcessor::CConvergenceData* convergence,
                       std::FILE* file, const std::string& path = {});

    // Major version from the banner; the current layout until a banner says otherwise.
    int m_solverVersion = 11;

private:
    int ReadConvergenceBlock(postProcessor::CConvergenceData& convergence);
    int ReadStepBlock(postProcessor::CPostOutputData& output);
    void StartStep(postProcessor::CPostOutputData& output);

    void ReadJxBForces(postProcessor::CPostOutputStep& step);
    void ReadNodalForces(postProcessor::CPostOutputStep& step);
    void ReadRegions(postProcessor::CPostOutputStep& step, int kind, int values);
    void ReadJouleSources(postProcessor::CPostOutputStep& step);
    void ReadFluxLoops(postProcessor::CPostOutputStep& step);
    void ReadCurrentFluxes(postProcessor::CPostOutputStep& step);
    void ReadSources(postProcessor::CPostOutputStep& step, int kind);
    void ReadPowerSources(postProcessor::CPostOutputStep& step);
    void ReadBByElement(postProcessor::CPostOutputStep& step);
    // Lines up to an empty one, each an id, `wordsAfterId` words and `values` values: a group each.
    void ReadIdLines(postProcessor::CPostOutputSet& set, int wordsAfterId, int values);
    // A line of values where a title line stands is passed over with it, and told.
    void TellItemAsTitle();

    // The next token of the current line as a value or an id. A word reads as its leading
    // number (told); "*****" (a field the solver overflowed) reads as 0 (told); no token left
    // on the line, or a value no field can hold, ends the read with the line's message.
    double NextValue();
    int NextId();
    const char* LineToken();
    // The next token of the line, or nullptr for "*****" (told).
    const char* NumberToken();
    [[noreturn]] void EndOfFileInBlock() const;
    // The int of a fixed field of the current line, as the solver's log is read: a blank field
    // is 0 and a word its leading number, each told, as is a number that runs past the field.
    int FieldInt(std::size_t start, std::size_t width, const char* name);
    // Appends a group of `values` components read as the next tokens; they may run on to lines
    // of numbers alone, and the item ends with a line (values behind it are passed over, told).
    void AddGroup(postProcessor::CPostOutputSet& set, int id, int values);
    // Tells an item (word kind, id) met before in the block: both are read.
    void NewItem(int word, int id);
    // A line of a force block that is no item: true when it is a header, which ends the block
    // without its Total line (told); values under a word that names no item are passed over.
    bool OtherForceLine();
    bool HeaderLine() const;
    // A line that looks like a damaged header is passed over with its block, and told.
    bool TellDamagedHeader();
    // Lines of values passed over outside any block are told once for the stretch.
    void TellValuesOutsideBlock(const char* what);
    void Tell(std::string read);
    // The end of a file cut off inside a step: everything read stays, with one warning.
    int CutShortEnd(postProcessor::CPostOutputData& output);
    void Refuse(long long line, const std::string& reason) const;
    void AddComponent(postProcessor::CPostOutputGroup& group, int kind, int column);
    bool SkipStarLines();
    bool SkipRawLines(int count);
    bool LineBegins(const char* marker) const;
    bool EmptyLine() const { return m_line.empty(); }
    void Progress(const std::string& text);

    postProcessor::ReadProgress* m_progress = nullptr;
    postProcessor::CResultRead* m_read = nullptr;
    std::string m_block; // the block being read, named in messages
    bool m_idOverflowed = false;
    std::unordered_set<long long> m_items; // items of the block being read
    bool m_keepLine = false;               // the step reads the current line again
    bool m_valuesTold = false;             // values outside any block told since the last header
    // The step being read, until its end: a file that ends inside it keeps it as far as it stands.
    bool m_stepOpen = false;
    std::optional<int> m_openStepNumber;
    long long m_stepHeaderLine = 0;
    bool m_groupOpen = false; // the last group of the step is being read
    long long m_lastValueLine = 0; // the line of the last value read
    std::optional<int> m_timeStep; // the time step whose iteration log is being read
};

// Reader of the solver's 'motion' file: a header "records columns", one skipped line,
// then one record per line (time and columns - 1 values). As the solver's file is read: a word
// reads as its leading number, a value after a record's layout and the lines behind the
// header's count are passed over, each told once after the read; a file that ends before its
// count keeps its whole records, with one warning. A value no field can hold, or a record a
// value short (it would take the next record's time), fails the read naming its line.
class CMotionReader : public CFreeFormat {
public:
    // Appends one step per record to motion (the caller clears it first). 1 when the records
    // were read; 0 after a message, with the records read so far kept. `path` names the file.
    int ReadMotionFile(postProcessor::CPostMotionData* motion, std::FILE* file, const std::string& path = {});
    void AddComponent(postProcessor::CPostOutputGroup& group, int kind, int column);

private:
    double NextValue();
    // Tells values behind a record's layout on its last line: they are passed over.
    void EndOfRecord(int columns);

    postProcessor::CResultRead* m_read = nullptr;
};

} // namespace parsers
