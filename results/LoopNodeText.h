#pragma once
// The node ids of a magnetic-flux loop as the loop dialog edits them: one id after another,
// separated by blanks, line ends, commas or semicolons.

#include <string>
#include <string_view>
#include <vector>

namespace postProcessor {

enum class LoopNodeTextResult { Ok, BadCharacter, TooMany };

inline constexpr const char* kLoopNodeBadText =
    "Node ids are whole numbers separated by blanks, commas or semicolons.";
inline constexpr const char* kLoopNodeTooManyText = "A loop holds at most 100 nodes.";

// Reads the ids in order; anything but digits (with an optional sign) and the separators is
// refused, as are more than 100 ids. `ids` is left empty unless the text is taken.
LoopNodeTextResult ParseLoopNodeText(std::string_view text, std::vector<int>& ids);
// The ids as the dialog shows them: one per line.
std::string LoopNodeText(const int* ids, int count);

} // namespace postProcessor
