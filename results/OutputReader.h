#pragma once
// Reader of the solver's 'output' file: the convergence history of the time steps and,
// per output step, the integral results under their block headers. A log written for
// people: lines are recognised by their first characters and anything else is skipped.
// Where a block's layout puts a number, the word there must be one (finite, within range):
// anything else ends the read with a message that names its line.

#include <cstdio>
#include <optional>
#include <string>
#include <unordered_set>

#include "common/FreeFormat.h"
#include "results/PostOutputData.h"

namespace postProcessor {
class ReadProgress;
}

namespace parsers {

class COutputReader : public CFreeFormat {
public:
    // Appends what the file holds to the two objects (the caller clears them first). 1 when
    // the end of the file was reached; 0 after a message. The caller owns the file.
    int ReadOutputFile(postProcessor::CPostOutputData* output, postProcessor::CConvergenceData* convergence,
                       std::FILE* file);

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
    void RefuseItemAsTitle() const;

    // The next token of the current line as a value or an id; a word that is no whole number,
    // or no token left on the line, ends the read with the line's message. "*****" (a field the
    // solver overflowed) reads as 0 and is told once, after the read.
    double NextValue();
    int NextId();
    const char* LineToken();
    // The next token of the line, or nullptr for "*****" (counted).
    const char* NumberToken();
    [[noreturn]] void EndOfFileInBlock() const;
    // The int of a fixed field of the current line, by the same rule.
    int FieldInt(std::size_t start, std::size_t width);
    // Appends a group of `values` components read as the next tokens; they may run on to lines
    // of numbers alone, and the item ends with a line.
    void AddGroup(postProcessor::CPostOutputSet& set, int id, int values);
    // Refuses an item (word kind, id) met before in the block.
    void NewItem(int word, int id);
    // A line of a force block that is no item: refused when it holds values or a header.
    void OtherForceLine() const;
    bool HeaderLine() const;
    void RefuseDamagedHeader() const;
    // The end of a file cut off inside a step: the finished steps stay, with one warning.
    int CutShortEnd(postProcessor::CPostOutputData& output);
    void WarnOverflowed() const;
    void AddComponent(postProcessor::CPostOutputGroup& group, int kind, int column);
    bool SkipStarLines();
    bool SkipRawLines(int count);
    bool LineBegins(const char* marker) const;
    bool EmptyLine() const { return m_line.empty(); }
    void Progress(const std::string& text);

    postProcessor::ReadProgress* m_progress = nullptr;
    std::string m_block; // the block being read, named in messages
    long long m_overflowed = 0;
    bool m_idOverflowed = false;
    std::unordered_set<long long> m_items; // items of the block being read
    bool m_keepLine = false;               // the step reads the current line again
    // The step being read, until its end: a file that ends inside it leaves it out.
    bool m_stepOpen = false;
    std::size_t m_stepsBefore = 0;
    std::optional<int> m_openStepNumber;
};

// Reader of the solver's 'motion' file: a header "records columns", one skipped line,
// then one record per line (time and columns - 1 values). A value that is no whole, finite
// number, or a record cut off by the end of the file, fails the read naming its line.
class CMotionReader : public CFreeFormat {
public:
    // Appends one step per record to motion (the caller clears it first). 1 when every
    // record was read; 0 after a message, with the records read so far kept.
    int ReadMotionFile(postProcessor::CPostMotionData* motion, std::FILE* file);
    void AddComponent(postProcessor::CPostOutputGroup& group, int kind, int column);

private:
    double NextValue();
    // `read` values scanned from the current line of the `wanted`; -1 when a word follows
    // the values read but is no number.
    int ScannedValues(int read, int wanted);
    // Refuses a record whose last line holds more than its values.
    void EndOfRecord(long long recordLine, int columns) const;
};

} // namespace parsers
