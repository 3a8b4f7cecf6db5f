/*
 * Holds the names and numeric codes of the value columns of each result kind, and derives the kind
 * from a post file's name. A path is reduced to a lower-case base name, which is compared with a
 * prefix list in order; the first hit gives the table row. The two classifiers differ only in
 * their lists.
 */
#include "results/PostComponentTable.h"

#include <cctype>

namespace postProcessor {

// One row is 12 entries, six node columns then six element columns, and the rows must follow the
// order of PostResultKind. Kind 1, element, column 2 is entry 1 x 12 + 6 + 2 = 20: "BMAG-elem-3",
// with code 33 in the code table.
#define TOLV_POST_ROW(P)                                                                                \
    P "-node-1", P "-node-2", P "-node-3", P "-node-4", P "-node-5", P "-node-6", P "-elem-1", P "-elem-2", \
        P "-elem-3", P "-elem-4", P "-elem-5", P "-elem-6"
const char* const PostComponentNames[kPostResultKindCount * 2 * kPostColumns] = {
    TOLV_POST_ROW("CURR"), TOLV_POST_ROW("BMAG"), TOLV_POST_ROW("LFOR"), TOLV_POST_ROW("NFOR"),
    TOLV_POST_ROW("DISP"), TOLV_POST_ROW("HEAT"), TOLV_POST_ROW("MAGN"), TOLV_POST_ROW("LOSS"),
};
#undef TOLV_POST_ROW

#define TOLV_POST_CODES(NODE, ELEM)                                                                      \
    NODE + 1, NODE + 2, NODE + 3, NODE + 4, NODE + 5, NODE + 6, ELEM + 1, ELEM + 2, ELEM + 3, ELEM + 4, \
        ELEM + 5, ELEM + 6
const int PostComponentCodes[kPostResultKindCount * 2 * kPostColumns] = {
    TOLV_POST_CODES(60010, 10),  TOLV_POST_CODES(60030, 30), TOLV_POST_CODES(60060, 60),
    TOLV_POST_CODES(60080, 80),  TOLV_POST_CODES(100, 100),  TOLV_POST_CODES(60130, 130),
    TOLV_POST_CODES(60050, 50),  TOLV_POST_CODES(60190, 190),
};
#undef TOLV_POST_CODES

std::string PostFileBaseName(std::string_view path) {
    const std::size_t slash = path.find_last_of("/\\");
    // The folder goes first, so that a dot in it is not taken for the extension: "run.1/Force"
    // gives "force", not "run".
    if (slash != std::string_view::npos)
        path.remove_prefix(slash + 1);
    const std::size_t dot = path.rfind('.');
    if (dot != std::string_view::npos)
        path = path.substr(0, dot);
    std::string base(path);
    for (char& c : base)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return base;
}

namespace {
struct Prefix {
    const char* text;
    int kind;
};

int Classify(std::string_view path, const Prefix* prefixes, std::size_t count) {
    const std::string base = PostFileBaseName(path);
    for (std::size_t i = 0; i < count; ++i)
        if (base.starts_with(prefixes[i].text))
            return prefixes[i].kind;
    // No match falls back to current, so the caller cannot tell an unknown name from a current
    // file.
    return kPostCurrent;
}
} // namespace

int ClassifyPostFileName(std::string_view path) {
    // "force_j_" has to stand before "force", which is a prefix of it.
    static const Prefix prefixes[] = {
        {"current", 0}, {"magnetic", 1}, {"force_j_", 2},      {"force", 3},
        {"disp", 4},    {"heat", 5},     {"magnetization", 6}, {"iron_loss", 7},
    };
    return Classify(path, prefixes, std::size(prefixes));
}

int ClassifyIdeasPostFileName(std::string_view path) {
    static const Prefix prefixes[] = {
        {"current", 0}, {"magnetic", 1}, {"force_j_", 2}, {"force", 3},         {"surface_force", 3},
        {"disp", 4},    {"heat", 5},     {"magnetization", 6},
    };
    return Classify(path, prefixes, std::size(prefixes));
}

} // namespace postProcessor
