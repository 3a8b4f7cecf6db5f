#pragma once
// Result kinds of the post files and the names and codes of their value columns.

#include <string>
#include <string_view>

namespace postProcessor {

// Row of the component table, taken from the post file's base name.
enum PostResultKind : int {
    kPostCurrent = 0,
    kPostMagnetic = 1,
    kPostForceJB = 2,
    kPostForce = 3,
    kPostDisp = 4,
    kPostHeat = 5,
    kPostMagnetization = 6,
    kPostIronLoss = 7,
};
inline constexpr int kPostResultKindCount = 8;
// Value columns per location and kind in the table.
inline constexpr int kPostColumns = 6;

// kind x 12 + location x 6 + column (location 0 node, 1 element).
extern const char* const PostComponentNames[kPostResultKindCount * 2 * kPostColumns];
extern const int PostComponentCodes[kPostResultKindCount * 2 * kPostColumns];

// Base name of a path: after the last "/" or "\", before the last ".", in lower case.
std::string PostFileBaseName(std::string_view path);
// Kind by the first matching prefix of the base name; the I-DEAS list has no iron loss
// and knows "surface_force".
int ClassifyPostFileName(std::string_view path);
int ClassifyIdeasPostFileName(std::string_view path);

} // namespace postProcessor
