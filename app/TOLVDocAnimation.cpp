// The commands of the animation toolbar.

#include "app/CommandIds.h"
#include "app/TOLVDoc.h"
#include "platform/Platform.h"
#include "view/ResultAnimation.h"

#include <algorithm>

// Plays, steps through and closes the animation of the results in m_pPostData. Play stays inside
// AnimateResults until that returns; the message pump handed to it lets other commands run
// meanwhile, and these share m_viewOptions and the busy flag with it. Played and stepped frames
// both redraw first and then call the registered listeners.
void CTOLVDoc::RegisterAnimationCommands() {
    OnCommand(ID_ANIM_PLAY, [this] { OnAnimPlay(); });
    OnCommand(ID_ANIM_STOP, [this] { OnAnimStop(); });
    for (int id : {ID_ANIM_FIRST, ID_ANIM_PREV, ID_ANIM_NEXT, ID_ANIM_LAST})
        OnCommand(id, [this, id] { OnAnimStep(id); });
    OnCommand(ID_ANIM_CLOSE, [this] { OnAnimClose(); });
}

void CTOLVDoc::OnAnimPlay() {
    // Outside animation mode the loop would not run and nothing would clear the busy flag.
    if (m_pPostData->m_stepCount <= 0 || !m_viewOptions.m_animationMode)
        return;
    // A second Play while the flag is set ends here. The flag is handed on to AnimateResults, not
    // cleared in this method.
    if (!m_bBusy.TrySet())
        return;
    if (m_pViews)
        m_pViews->RefreshCommandState();
    // Stop and Close leave this at 1, so it is reset before the loop starts.
    m_viewOptions.m_animationStopped = 0;
    resultAnimation::AnimateResults(
        *m_pPostData, m_viewOptions, m_bBusy,
        [this] {
            if (m_pViews)
                m_pViews->Redraw3DView();
            AnimationFrameShown();
        },
        [] { platform::PumpAllMessages(); }, [] { return platform::QuitRequested(); });
    if (m_pViews)
        m_pViews->RefreshCommandState();
}

void CTOLVDoc::OnAnimStop() {
    m_viewOptions.m_animationStopped = 1;
    m_bBusy.Clear();
}

void CTOLVDoc::OnAnimStep(int commandId) {
    if (m_pPostData->m_stepCount <= 0)
        return;
    if (m_pViews)
        m_pViews->RefreshCommandState();
    // Outside animation mode the step stays, but the redraw and the listener calls still follow.
    if (m_viewOptions.m_animationMode) {
        using resultAnimation::StepMove;
        const StepMove move = commandId == ID_ANIM_FIRST  ? StepMove::First
                              : commandId == ID_ANIM_PREV ? StepMove::Previous
                              : commandId == ID_ANIM_NEXT ? StepMove::Next
                                                          : StepMove::Last;
        resultAnimation::MoveStep(*m_pPostData, move);
    }
    if (m_pViews)
        m_pViews->Redraw3DView();
    AnimationFrameShown();
}

// The owner is only a key compared by address; removal drops all its listeners.
void CTOLVDoc::AddAnimationFrameListener(const void* owner, std::function<void()> listener) {
    m_animationFrameListeners.emplace_back(owner, std::move(listener));
}

void CTOLVDoc::RemoveAnimationFrameListener(const void* owner) {
    std::erase_if(m_animationFrameListeners, [owner](const auto& l) { return l.first == owner; });
}

void CTOLVDoc::AnimationFrameShown() {
    // A listener may remove itself (its page closed from the pump): walk a copy.
    const auto listeners = m_animationFrameListeners;
    // With A and B registered, if A's call removes B, B is still in the copy but is skipped.
    for (const auto& [owner, listener] : listeners)
        if (std::any_of(m_animationFrameListeners.begin(), m_animationFrameListeners.end(),
                        [o = owner](const auto& l) { return l.first == o; }))
            listener();
}

void CTOLVDoc::OnAnimClose() {
    if (m_pViews)
        m_pViews->ShowAnimationBar(false);
    // Set before the redraw, which then runs with animation mode off.
    m_viewOptions.m_animationMode = 0;
    m_viewOptions.m_animationStopped = 1;
    if (m_pViews)
        m_pViews->Redraw3DView();
}
