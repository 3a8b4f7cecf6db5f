#pragma once
// Hand-written functions: lines of text in the solver's function notation that a network
// element (V(I)), the dynamic motion's additional force (F(x,v)) or a MAGNET source (Mx, My, Mz)
// carries instead of a predefined law. The readers end a function at the line holding ";;"
// (the MAGNET block at the third such line), take at most 20 lines and skip lines that begin
// with "*"; lines that do not keep to that are read back as something else.

#include <string>
#include <vector>

enum HandWrittenFunctionKind {
    HAND_WRITTEN_VI = 0,        // V(I) of a network element
    HAND_WRITTEN_FORCE = 1,     // F(x,v) additional force of the dynamic motion
    HAND_WRITTEN_MAGNET = 2,    // Mx, My, Mz of a MAGNET field source
};

struct HandWrittenRule {
    int maxLines = 20;
    int maxLineLength = 199; // characters a line may hold for the reader to take it whole
    int endMarks = 1;        // lines holding ";;"; the last of them must be the last line
};

// The reading rule of the function kind.
HandWrittenRule HandWrittenRuleOf(int kind);

// Why `lines` could not be read back as one function under `rule`; empty when they can.
std::string CheckFunctionLines(const std::vector<std::string>& lines, const HandWrittenRule& rule);

// The example text shown above the lines for `kind`; empty for an unknown kind.
std::string HandWrittenHelpText(int kind);
