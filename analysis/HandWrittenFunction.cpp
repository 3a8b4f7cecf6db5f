/*
 * Checks whether the lines of a hand-written function can be written to a file and read back as
 * the same function, and supplies an example text for each kind. A caller gets the limits for a
 * kind from HandWrittenRuleOf and passes them with the lines to CheckFunctionLines. The check
 * stops at the first broken rule and returns a message about it, so an empty text means the lines
 * pass. Nothing is kept between calls.
 */
#include "analysis/HandWrittenFunction.h"

#include <cctype>

namespace {

std::string LineText(size_t index, const std::string& what) {
    return "Line " + std::to_string(index + 1) + " " + what;
}

bool BeginsWithStar(const std::string& line) {
    size_t i = 0;
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
        ++i;
    return i < line.size() && line[i] == '*';
}

} // namespace

HandWrittenRule HandWrittenRuleOf(int kind) {
    // Kinds other than MAGNET, unknown ones included, keep the defaults: 20 lines, 199 characters,
    // one end mark.
    HandWrittenRule rule;
    if (kind == HAND_WRITTEN_MAGNET) {
        // The MAGNET block is read into a 512-character buffer, three functions in a row.
        rule.maxLineLength = 510;
        rule.endMarks = 3;
    }
    return rule;
}

std::string CheckFunctionLines(const std::vector<std::string>& lines, const HandWrittenRule& rule) {
    if (lines.empty())
        return "The function has no line.";
    if (static_cast<int>(lines.size()) > rule.maxLines)
        return "The function holds more than " + std::to_string(rule.maxLines) + " lines.";
    int marks = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line.find_first_of("\r\n") != std::string::npos)
            return LineText(i, "holds a line break.");
        if (static_cast<int>(line.size()) > rule.maxLineLength)
            return LineText(i, "is longer than " + std::to_string(rule.maxLineLength) + " characters.");
        if (BeginsWithStar(line))
            return LineText(i, "begins with \"*\".");
        if (line.find(";;") == std::string::npos)
            continue;
        ++marks;
        if (marks == rule.endMarks && i + 1 < lines.size())
            return LineText(i, rule.endMarks == 1 ? "holds \";;\" before the last line."
                                                  : "ends the last function before the last line.");
    }
    if (marks < rule.endMarks)
        return rule.endMarks == 1 ? "The last line does not end the function with \";;\"."
                                  : "Fewer than " + std::to_string(rule.endMarks) +
                                        " lines end a function with \";;\".";
    return {};
}

std::string HandWrittenHelpText(int kind) {
    switch (kind) {
    case HAND_WRITTEN_VI:
        return "Set V(I) function. V[V],I[A].\n"
               "D1: [I<0] V1(I)=-R1*I; [0<=I] V2(I)=-R2*I; V(I)=V1(I)+V2(I);;";
    case HAND_WRITTEN_FORCE:
        return "Set F(x,v) function. x[m],v[m/s],F[N].\n"
               "SPRING_TYPE=0: [LOWER_RANGE<=x<UPPER_RANGE] F(x,v) = -SPRING_CONST*(x-EQUIL_POSITION);;";
    case HAND_WRITTEN_MAGNET:
        return "Set Mx(x,y,z), My(x,y,z), Mz(x,y,z) functions.\n"
               "MX(x,y,z)=sin(2*(y-(PI/4)))+0.25*sin(6*(y-(PI/4)));;\n"
               "MY(x,y,z)=0;;\n"
               "MZ(x,y,z)=0;;";
    default:
        return {};
    }
}
