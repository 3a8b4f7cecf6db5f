/*
 * Supplies the names and column labels of the solver's results and resets the selection marks in
 * the result trees. Labels are looked up by kind and column in one flat table, then pass through
 * OutputLabelToUtf8 for the screen, because the stored flux label is not UTF-8.
 */
#include "results/PostOutputData.h"

namespace postProcessor {

const char* const OutputGroupNames[kOutputSetKindCount] = {
    "Force JxB [N]",     "Force Nodal [N]", "Joule Heat Q [W]", "Source Loss [W]",
    "Magnetic energy [J]", "Magnetic flux [Wb]", "Current flux [A]", "Field sources",
    "Power sources",     "Network elements", "B integral",       "motion",
};

// The phi of the flux label is kept as the byte pair of the code page the solver's
// tools wrote it in; OutputLabelToUtf8 turns it into the real letter for the screen.
#define TOLV_PHI_WB "\x83\xB3 [Wb]"
// One row of seven per kind, padded with empty texts so that later rows keep their place: kind 7,
// column 2 is entry 51, the flux label.
const char* const OutputQuantityLabels[kOutputSetKindCount * kOutputLabelColumns] = {
    "Fx [N]", "Fy [N]", "Fz [N]", "Mx [Nm]", "My [Nm]", "Mz [Nm]", "",
    "Fx [N]", "Fy [N]", "Fz [N]", "Mx [Nm]", "My [Nm]", "Mz [Nm]", "",
    "Q [W]", "", "", "", "", "", "",
    "Q [W]", "", "", "", "", "", "",
    "Wm [J]", "Wm* [J]", "BH/2 [J]", "", "", "", "",
    "Flux [Wb]", "B [T]", "", "", "", "", "",
    "I [A]", "", "", "", "", "", "",
    "I [A]", "U [V]", TOLV_PHI_WB, "", "", "", "",
    "I [A]", "U [V]", "", "", "", "", "",
    "I [A]", "U [V]", TOLV_PHI_WB, "", "", "", "",
    "x [m]", "y [m]", "z [m]", "Bx [T]", "By [T]", "Bz [T]", "|B| [T]",
    "POSITION", "VELOCITY", "MAG_FORCE", "", "", "", "",
};
#undef TOLV_PHI_WB

const char* OutputQuantityLabel(int kind, int column) {
    // The column needs its own check: column 7 of kind 0 would otherwise give the first label of
    // kind 1.
    if (kind < 0 || kind >= kOutputSetKindCount || column < 0 || column >= kOutputLabelColumns)
        return "";
    return OutputQuantityLabels[kind * kOutputLabelColumns + column];
}

std::string OutputLabelToUtf8(const std::string& stored) {
    std::string out;
    out.reserve(stored.size() + 1);
    for (std::size_t i = 0; i < stored.size(); ++i) {
        // The casts matter where char is signed, as 0x83 would then compare as a negative number.
        // A lone 0x83, also at the end of the text, is copied unchanged.
        if (static_cast<unsigned char>(stored[i]) == 0x83 && i + 1 < stored.size() &&
            static_cast<unsigned char>(stored[i + 1]) == 0xB3) {
            out += "\xCE\xA6"; // U+03A6
            ++i;
        } else {
            out += stored[i];
        }
    }
    return out;
}

std::string OutputQuantityLabelForDisplay(int kind, int column) {
    return OutputLabelToUtf8(OutputQuantityLabel(kind, column));
}

namespace {
template <typename Steps>
void ClearSelectionOf(Steps& steps) {
    // Each level holds its own mark and none follows from its parent, so the walk goes down to the
    // components.
    for (auto& step : steps) {
        step.m_selected = 0;
        for (auto& set : step.m_sets) {
            set.m_selected = 0;
            for (auto& group : set.m_groups) {
                group.m_selected = 0;
                for (auto& component : group.m_components)
                    component.m_selected = 0;
            }
        }
    }
}
} // namespace

void CPostOutputData::ClearSelection() { ClearSelectionOf(m_steps); }
void CPostMotionData::ClearSelection() { ClearSelectionOf(m_steps); }

} // namespace postProcessor
