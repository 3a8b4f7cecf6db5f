/*
 * Moves loaded results from step to step, either in a timed playback loop or by one command at a
 * time. The component list is flat and holds entries of several steps, so an index chosen at one
 * step means nothing at another. Both paths therefore read the names behind the chosen indices
 * first, change the step, then look the names up among the new step's entries. The current step
 * lives in m_firstStep, which the drawing callback is expected to find up to date together with
 * the indices.
 */
#include "view/ResultAnimation.h"

#include "app/BusyFlag.h"
#include "results/PostData.h"
#include "view/ViewOptions.h"

#include <algorithm>
#include <chrono>
#include <thread>

namespace resultAnimation {

namespace {
// An index of -1 or past the end gives an empty name, which RefindComponents takes as nothing to
// search for.
std::string NameOf(const postProcessor::CPostData& data, int index) {
    if (index < 0 || index >= static_cast<int>(data.m_components.size()))
        return {};
    return data.m_components[static_cast<std::size_t>(index)].m_name;
}

// Turns a position in m_steps into the number the components carry. There is no range check, so
// callers bring the position into the list first.
int StepNumberOf(const postProcessor::CPostData& data, int step) {
    return data.m_steps[static_cast<std::size_t>(step)].m_stepNumber;
}

// Disp X, Y, Z of a step by their codes.
void FindDisplacement(postProcessor::CPostData& data, int stepNumber) {
    // A code that the step lacks leaves its index unchanged.
    for (std::size_t i = 0; i < data.m_components.size(); ++i) {
        const auto& c = data.m_components[i];
        if (c.m_stepNumber != stepNumber)
            continue;
        if (c.m_code == 101)
            data.m_dispComponentX = static_cast<int>(i);
        else if (c.m_code == 102)
            data.m_dispComponentY = static_cast<int>(i);
        else if (c.m_code == 103)
            data.m_dispComponentZ = static_cast<int>(i);
    }
}
} // namespace

CComponentNames ChosenNames(const postProcessor::CPostData& data) {
    return {NameOf(data, data.m_contourComponent), NameOf(data, data.m_vectorComponentX),
            NameOf(data, data.m_vectorComponentY), NameOf(data, data.m_vectorComponentZ)};
}

void RefindComponents(postProcessor::CPostData& data, const CComponentNames& names, int step,
                      bool vectorMissingIsNone) {
    // Components are matched by step number, not by position: with steps numbered 10 and 20,
    // position 1 looks for components of step 20.
    const int s = StepNumberOf(data, step);
    int contour = -1, x = -1, y = -1, z = -1;
    for (std::size_t i = 0; i < data.m_components.size(); ++i) {
        const auto& c = data.m_components[i];
        if (c.m_stepNumber != s)
            continue;
        const int index = static_cast<int>(i);
        // The last match wins.
        if (!names.contour.empty() && c.m_name == names.contour)
            contour = index;
        if (!names.x.empty() && c.m_name == names.x)
            x = index;
        if (!names.y.empty() && c.m_name == names.y)
            y = index;
        if (!names.z.empty() && c.m_name == names.z)
            z = index;
    }
    if (contour >= 0)
        data.m_contourComponent = contour;
    // With a vector index of 4 whose name is missing at this step, the target becomes -1 when the
    // flag is set and stays 4 otherwise.
    auto place = [vectorMissingIsNone](int& target, int found) {
        if (found >= 0)
            target = found;
        else if (vectorMissingIsNone)
            target = -1;
    };
    place(data.m_vectorComponentX, x);
    place(data.m_vectorComponentY, y);
    place(data.m_vectorComponentZ, z);
    if (data.m_hasDisplacement)
        FindDisplacement(data, s);
}

void AnimateResults(postProcessor::CPostData& data, CViewOptions& options, CBusyFlag& busy,
                    const std::function<void()>& show, const std::function<void()>& pump,
                    const std::function<bool()>& quit) {
    const int count = static_cast<int>(data.m_steps.size());
    // Leaving here also keeps the clamp below from getting an upper bound of -1, which std::clamp
    // does not allow.
    if (data.m_stepCount <= 0 || count == 0) {
        busy.Clear();
        return;
    }
    // A current step outside the list is brought back into it.
    data.m_firstStep = std::clamp(data.m_firstStep, 0, count - 1);
    // The range may end before the current step, say at 1 with the current step 3. The loop then
    // runs no turn and the call ends like a completed run.
    const int lastStep = std::min(data.m_lastStep, count - 1);
    const int h = data.m_firstStep;
    const int saved[4] = {data.m_contourComponent, data.m_vectorComponentX, data.m_vectorComponentY,
                          data.m_vectorComponentZ};
    // Taken once for the whole run: a vector component missing at one step is set to -1 there, yet
    // is found again at a later step that has it.
    const CComponentNames names = ChosenNames(data);
    const auto delay = std::chrono::duration<double>(std::max(0.0f, options.m_frameDelay));

    bool stopped = false;
    for (int w = h; w <= lastStep; ++w) {
        // The results may have been replaced by a command the pump let through.
        if (w >= static_cast<int>(data.m_steps.size())) {
            // Counting this as stopped keeps the saved indices from being written over results
            // they were not taken from.
            stopped = true;
            break;
        }
        RefindComponents(data, names, w, true);
        // The flag must be other than 1 on entry, or the run ends here before its first frame.
        if (options.m_animationStopped == 1) {
            stopped = true;
            break;
        }
        data.m_firstStep = w;
        if (show)
            show();
        // The deadline is set after drawing, so a delay of 0.1 leaves 100 ms of waiting on top of
        // the drawing time.
        const auto until = std::chrono::steady_clock::now() + delay;
        // The test comes at the end so that events are pumped at least once per frame, even with a
        // delay of 0.
        do {
            if (pump)
                pump();
            if (options.m_animationStopped == 1 || (quit && quit())) {
                stopped = true;
                break;
            }
            if (std::chrono::steady_clock::now() >= until)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        } while (true);
        if (stopped)
            break;
    }
    // Only a completed run goes back to the start. A stopped one keeps the indices that belong to
    // the step reached.
    if (!stopped) {
        data.m_contourComponent = saved[0];
        data.m_vectorComponentX = saved[1];
        data.m_vectorComponentY = saved[2];
        data.m_vectorComponentZ = saved[3];
        data.m_firstStep = h;
        options.m_animationStopped = 1;
    }
    busy.Clear();
    // The screen shows what the data says: the start step again, or the step reached.
    if (show)
        show();
}

bool MoveStep(postProcessor::CPostData& data, StepMove move) {
    const int count = static_cast<int>(data.m_steps.size());
    if (data.m_stepCount <= 0 || count == 0)
        return false;
    const CComponentNames names = ChosenNames(data);
    // With 5 steps and a stored step of 9, Next starts from 4, cannot go further and returns
    // false, leaving 4 stored.
    int step = std::clamp(data.m_firstStep, 0, count - 1);
    bool moved = false;
    switch (move) {
    case StepMove::First:
        step = 0;
        moved = true;
        break;
    case StepMove::Last:
        step = count - 1;
        moved = true;
        break;
    case StepMove::Previous:
        if (step > 0) {
            --step;
            moved = true;
        }
        break;
    case StepMove::Next:
        if (step < count - 1) {
            ++step;
            moved = true;
        }
        break;
    }
    data.m_firstStep = step;
    // Passing false keeps the index of a missing vector component, so the next move can still read
    // its name from it.
    if (moved)
        RefindComponents(data, names, step, false);
    return moved;
}

} // namespace resultAnimation
