#pragma once
// Stepping loaded results through their steps: the loop behind Play, and the First,
// Previous, Next and Last commands. Components are found again by name at each step.

#include <functional>
#include <string>

namespace postProcessor {
class CPostData;
}
class CViewOptions;
class CBusyFlag;

namespace resultAnimation {

// The names of the chosen contour and vector components (empty for none).
struct CComponentNames {
    std::string contour, x, y, z;
};
CComponentNames ChosenNames(const postProcessor::CPostData& data);

// Finds the components of `names` at step `step`; a name missing there keeps the contour's
// index, and a vector component's index unless `vectorMissingIsNone` (then -1).
void RefindComponents(postProcessor::CPostData& data, const CComponentNames& names, int step,
                      bool vectorMissingIsNone);

// Steps from the current step to the last of the range, showing each for the frame delay on a
// steady clock. `show` draws the frame; `pump` handles pending events (Stop among them) and is
// called often during each wait, so a Stop ends the wait at once. Ends at the last step with
// the start step and components restored, on the stop flag keeping the step reached, or when
// `quit` says the program closes. Clears the busy flag whichever way it ends.
void AnimateResults(postProcessor::CPostData& data, CViewOptions& options, CBusyFlag& busy,
                    const std::function<void()>& show, const std::function<void()>& pump,
                    const std::function<bool()>& quit);

enum class StepMove { First, Previous, Next, Last };
// Moves the current step; true when it moved (First and Last always do when there are results).
bool MoveStep(postProcessor::CPostData& data, StepMove move);

} // namespace resultAnimation
