/*
 * Turns text into a list of node ids and back. Ids gather in a local list that replaces the
 * caller's only once the whole text passes, so a refusal leaves no partial list.
 */
#include "results/LoopNodeText.h"

#include "results/PostOutputLoop.h"

#include <cctype>
#include <charconv>

namespace postProcessor {

LoopNodeTextResult ParseLoopNodeText(std::string_view text, std::vector<int>& ids) {
    std::vector<int> read;
    std::size_t i = 0;
    bool needSeparator = false;
    while (i < text.size()) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (std::isspace(c) || c == ',' || c == ';') {
            needSeparator = false;
            ++i;
            continue;
        }
        // Ids must not touch: "12-3" is refused at the minus, not read as 12 and -3.
        if (needSeparator)
            return ids.clear(), LoopNodeTextResult::BadCharacter;
        std::size_t start = i;
        if (text[i] == '+' || text[i] == '-')
            ++i;
        const std::size_t digits = i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])))
            ++i;
        int value = 0;
        // from_chars takes no plus, so it is stepped over; a lone sign or a value beyond int is
        // refused here too.
        if (i == digits || std::from_chars(text.data() + (text[start] == '+' ? start + 1 : start), text.data() + i,
                                           value)
                                   .ec != std::errc())
            return ids.clear(), LoopNodeTextResult::BadCharacter;
        read.push_back(value);
        needSeparator = true;
    }
    // Checked after the scan, so a bad character anywhere outranks too many ids.
    if (read.size() > static_cast<std::size_t>(CPostOutputLoop::kMaxNodes))
        return ids.clear(), LoopNodeTextResult::TooMany;
    ids = std::move(read);
    return LoopNodeTextResult::Ok;
}

std::string LoopNodeText(const int* ids, int count) {
    std::string text;
    for (int i = 0; i < count; ++i)
        text += std::to_string(ids[i]) + "\r\n";
    return text;
}

} // namespace postProcessor
