#pragma once
// Small pieces shared by the analysis section readers: a raised label, the next value line
// (end of file raises the label), and id lists that may run over several value lines.

#include <cstdio>
#include <string>
#include <vector>

namespace analysis {

// The text a section reader raises; the reader catches it and shows it in its message.
struct SectionError {
    std::string text;
};

// Next value line; end of file raises `label`.
std::string NextValueLine(std::FILE* file, const std::string& label);

// `count` integers, blank-separated, starting on the next value line and going on over as
// many value lines as needed. A token that is not a number, or end of file, raises `label`.
std::vector<int> ReadIntList(std::FILE* file, int count, const std::string& label);

// Shows `prefix` followed by the raised text.
void ShowSectionError(const std::string& prefix, const SectionError& error, unsigned type);

} // namespace analysis
