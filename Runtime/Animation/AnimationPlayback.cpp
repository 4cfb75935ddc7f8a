// Playback on the component: play, cross-fade, blend, queued plays, stop, rewind, layer syncing and
// the per-update pass that advances the states, runs the queue and asks for a sample.
#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Logging/EngineLog.h"

namespace
{
constexpr float kActivityThreshold = 0.0001f;

// Names and states reach these messages from scripts: they are text, never formats.
std::string NotFoundMessage(const std::string& name)
{
    return "The animation state " + name + " could not be played because it couldn't be found!\nPlease attach an "
           "animation clip with the name '" + name + "' or call this function only for existing animations.";
}

// A state without a clip, switched off, or with no noticeable weight cannot change a property. The
// test is strict, so a weight of exactly 0.0001 or NaN takes no part.
bool TakesPart(const AnimationState& state)
{
    return state.GetClip() && state.IsEnabled() && state.GetWeight() > kActivityThreshold;
}

// Holds the component's pass open: states destroyed meanwhile are deleted when it closes.
struct UpdatePassScope
{
    // The destructor lowers the depth again, so an early return or an exception cannot leave it
    // raised. A pass started from a callback inside another one sees 2; only the outermost sees 1.
    explicit UpdatePassScope(int& depth) : depth(depth) { ++depth; }
    ~UpdatePassScope() { --depth; }
    int& depth;
};
} // namespace

void Animation::ReportNotFound(const std::string& name, int line)
{
    LogEngineMessage(NotFoundMessage(name), 0, "", line, kLogModeError, GetInstanceID(), 0);
}

void Animation::ReportNotAttached(const AnimationState& state, int line)
{
    LogEngineMessage("The animation state " + state.GetName() +
                         " could not be played because it is not attached to the animation component!\nYou have to "
                         "provide an animation state that is attached to the same animation component.",
                     0, "", line, kLogModeError, GetInstanceID(), 0);
}

bool Animation::Play(const std::string& name, int playMode)
{
    if (playMode == kPlayModeQueue)
        return CrossFadeQueued(name, 0.0f, 0, 0) != nullptr;
    AnimationState* state = GetState(name);
    if (!state)
    {
        // Reported as a failure, not as a play that happened.
        ReportNotFound(name, 416);
        return false;
    }
    CrossFade(*state, 0.0f, playMode, true);
    return true;
}

void Animation::Play(AnimationState& state, int playMode)
{
    if (playMode == kPlayModeQueue)
        QueueCrossFade(state, 0.0f, 0, 0);
    else
        CrossFade(state, 0.0f, playMode, true);
}

void Animation::CrossFade(const std::string& name, float fadeLength, int playMode)
{
    AnimationState* state = GetState(name);
    if (!state)
    {
        ReportNotFound(name, 416);
        return;
    }
    CrossFade(*state, fadeLength, playMode, true);
}

// The routine behind Play, CrossFade by name and the queue. It walks m_States once, raising the
// target to weight 1 and lowering the other states it covers to 0. The target is changed only when
// the walk meets it, which is how an unattached state is noticed.
void Animation::CrossFade(AnimationState& target, float fadeLength, int playMode, bool clearQueue)
{
    const bool allLayers = (playMode & kPlayModeStopAll) != 0;
    const int layer = target.GetLayer();
    // NaN compares false: such a fade switches at once.
    const bool fades = fadeLength > 0.001f;
    bool found = false;
    for (AnimationState* state : m_States)
    {
        if (!allLayers && state->GetLayer() != layer)
            continue;
        if (state == &target)
        {
            found = true;
            state->SetEnabled(true);
            if (fades)
                state->SetWeightTarget(1.0f, fadeLength, false);
            else
            {
                // An earlier fade-out may still be under way on the target. With its flags left
                // set, the state just started could go on fading and be stopped.
                state->SetWeight(1.0f);
                state->SetFlag(AnimationState::kFading | AnimationState::kStopWhenFaded |
                                   AnimationState::kFadeOutStarted,
                               false);
            }
            state->SetFadeOutLength(fades ? fadeLength : 0.0f);
        }
        else if (fades)
            state->SetWeightTarget(0.0f, fadeLength, true);
        else
        {
            state->Stop();
            state->SetWeight(0.0f);
        }
    }
    // Waiting entries on the covered layers would otherwise still start after the new play.
    // ProcessQueue passes false, because starting one entry must leave those behind it waiting.
    if (clearQueue)
    {
        for (size_t i = 0; i < m_Queued.size();)
        {
            AnimationState* clone = m_Queued[i].state;
            if (!allLayers && clone->GetLayer() != layer)
            {
                ++i;
                continue;
            }
            m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(i));
            clone->Stop();
            // The clone is still in m_States, so it is not deleted here: the next UpdateAnimation
            // takes it out of the list and deletes it.
            clone->SetFlag(AnimationState::kDeleteWhenStopped | AnimationState::kPendingDeletion, true);
        }
    }
    if (!found)
        ReportNotAttached(target, 511);
}

void Animation::Blend(const std::string& name, float targetWeight, float fadeLength)
{
    AnimationState* state = GetState(name);
    if (!state)
    {
        ReportNotFound(name, 408);
        return;
    }
    Blend(*state, targetWeight, fadeLength);
}

void Animation::Blend(AnimationState& state, float targetWeight, float fadeLength)
{
    if (!HasState(&state))
    {
        ReportNotAttached(state, 449);
        return;
    }
    state.SetEnabled(true);
    state.SetWeightTarget(targetWeight, fadeLength, false);
    state.SetFadeOutLength(fadeLength);
}

// Makes a second state for the same clip, so a queued play has its own time and weight while the
// source still runs. m_States owns the clone; an unattached source gives null.
AnimationState* Animation::CloneAnimationStateForQueue(AnimationState& source)
{
    BuildAnimationStates();
    if (!HasState(&source))
        return nullptr;
    auto* clone = new AnimationState();
    clone->Init(source.GetName() + " - Queued Clone", source.GetClip(), CurrentTime(), source.GetWrapMode(), true);
    clone->SetSourceName(source.GetName());
    clone->SetLayer(source.GetLayer());
    // The curve array is borrowed: false leaves ownership where it was. This is why
    // UpdateAnimation, on deleting an owning state, clears the pointers of those that share its
    // array.
    clone->SetCurves(source.GetCurves(), false);
    clone->SetDirtyMask(0);
    m_States.push_back(clone);
    // The clone was appended at the end, but blending expects the list ordered by layer; the next
    // SampleInternal sorts it.
    m_DirtyMask |= kDirtyResort;
    return clone;
}

// Plays a clone, not the state handed in. With queueMode 0 the clone waits in m_Queued until
// ProcessQueue starts it, otherwise it starts now. The component deletes it after it stops, so
// callers must not hold on to the returned pointer beyond that.
AnimationState* Animation::QueueCrossFade(AnimationState& state, float fadeLength, int queueMode, int playMode)
{
    AnimationState* clone = CloneAnimationStateForQueue(state);
    if (!clone)
    {
        ReportNotAttached(state, 519);
        return nullptr;
    }
    clone->SetFlag(AnimationState::kDeleteWhenStopped, true);
    // The clone is in m_States but not in m_Queued, so clearing the queue here drops older waiting
    // entries and not the clone itself.
    if (queueMode != 0)
        CrossFade(*clone, fadeLength, playMode, true);
    else
        m_Queued.push_back({playMode, fadeLength, clone});
    return clone;
}

AnimationState* Animation::CrossFadeQueued(const std::string& name, float fadeLength, int queueMode, int playMode)
{
    AnimationState* state = GetState(name);
    if (!state)
    {
        ReportNotFound(name, 425);
        return nullptr;
    }
    return QueueCrossFade(*state, fadeLength, queueMode, playMode);
}

void Animation::Stop()
{
    for (AnimationState* state : m_States)
        state->Stop();
    // A clone that never started would otherwise stay in the list for good: it goes at the next
    // update, as a clone that ran and stopped does.
    for (const QueuedAnimation& entry : m_Queued)
        entry.state->SetFlag(AnimationState::kPendingDeletion, true);
    m_Queued.clear();
}

void Animation::Stop(const std::string& name)
{
    for (AnimationState* state : m_States)
    {
        // A clone answers to its source's name: Stop("run") also reaches "run - Queued Clone".
        const std::string& stateName = state->HasFlag(AnimationState::kIsClone) ? state->GetSourceName()
                                                                                  : state->GetName();
        if (stateName == name)
            state->Stop();
    }
    for (size_t i = 0; i < m_Queued.size();)
    {
        if (m_Queued[i].state->GetSourceName() == name)
        {
            m_Queued[i].state->SetFlag(AnimationState::kPendingDeletion, true);
            m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(i));
        }
        else
            ++i;
    }
}

void Animation::Rewind()
{
    for (AnimationState* state : m_States)
        state->SetTime(0.0f);
}

void Animation::Rewind(const std::string& name)
{
    if (m_States.empty())
        return;
    if (AnimationState* state = GetState(name))
        state->SetTime(0.0f);
}

// Goes by the enabled flag alone: an enabled state with weight 0 still counts as playing.
bool Animation::IsPlaying()
{
    for (AnimationState* state : m_States)
        if (state->IsEnabled())
            return true;
    return false;
}

bool Animation::IsPlaying(const std::string& name)
{
    AnimationState* named = GetState(name);
    if (named && named->IsEnabled())
        return true;
    for (AnimationState* state : m_States)
        if (state->HasFlag(AnimationState::kIsClone) && state->IsEnabled() && state->GetSourceName() == name)
            return true;
    return false;
}

// Keeps m_SyncedLayers sorted and free of duplicates: adding 1 to {0, 2} gives {0, 1, 2}, and
// adding 2 changes nothing.
void Animation::SyncLayer(int layer)
{
    auto position = std::lower_bound(m_SyncedLayers.begin(), m_SyncedLayers.end(), layer);
    if (position == m_SyncedLayers.end() || *position != layer)
        m_SyncedLayers.insert(position, layer);
}

// Brings the enabled states of a layer to one phase, by a weighted average of time and speed as
// fractions of each length. States of length 2 and 4, both with weight 0.5, speed 1 and time 1,
// average 0.375 for both values; they get speeds 0.75 and 1.5 and times 0.75 and 1.5, so their
// cycles run together.
void Animation::SyncLayerTimes(int layer)
{
    double weightSum = 0, speedSum = 0, timeSum = 0;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const double length = state->GetRangeEnd();
        const double weight = std::max(0.0f, state->GetWeight());
        // Skips zero and NaN lengths before the divisions below.
        if (!(length > 0))
            continue;
        weightSum += weight;
        speedSum += weight * state->GetSpeed() / length;
        timeSum += weight * state->GetTime() / length;
    }
    if (!(weightSum > 0.0001))
        return;
    const double speed = speedSum / weightSum, time = timeSum / weightSum;
    for (AnimationState* state : m_States)
    {
        if (!state->IsEnabled() || state->GetLayer() != layer)
            continue;
        const double length = state->GetRangeEnd();
        state->SetEffectiveSpeed(float(length * speed));
        state->SetTime(float(length * time));
    }
}

// Starts an entry once its fade length covers the longest time left on the layers it concerns.
// With a fade of 0.3 and a state at 1.8 of 2.0, 0.2 is left and the entry starts; at 1.5 it still
// waits. When nothing is enabled 0 is left, so even a zero fade starts.
void Animation::ProcessQueue(bool& started)
{
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    bool cached = false;
    float remainingAll = 0;
    std::vector<std::pair<int, float>> remainingByLayer;
    const auto remaining = [&](bool allLayers, int layer) {
        if (!cached)
        {
            remainingByLayer.clear();
            remainingAll = 0;
            cached = true;
        }
        if (allLayers)
        {
            float result = 0;
            for (AnimationState* state : m_States)
                if (state->IsEnabled())
                {
                    // Only the default and once modes run out. Other modes give infinity, so a
                    // finite fade waits until that state is switched off.
                    const int mode = state->GetWrapMode();
                    result = std::max(result, mode == kWrapDefault || mode == kWrapOnce
                                                  ? float(state->GetRangeEnd() - state->GetTime())
                                                  : kInfinity);
                }
            return remainingAll = result;
        }
        for (const auto& entry : remainingByLayer)
            if (entry.first == layer)
                return entry.second;
        float result = 0;
        for (AnimationState* state : m_States)
            if (state->IsEnabled() && state->GetLayer() == layer)
            {
                const int mode = state->GetWrapMode();
                result = std::max(result, mode == kWrapDefault || mode == kWrapOnce
                                              ? float(state->GetRangeEnd() - state->GetTime())
                                              : kInfinity);
            }
        remainingByLayer.push_back({layer, result});
        return result;
    };
    for (size_t i = 0; i < m_Queued.size();)
    {
        // A copy, because after the erase below a reference would no longer point at this entry.
        const QueuedAnimation entry = m_Queued[i];
        const bool allLayers = (entry.playMode & kPlayModeStopAll) != 0;
        // A NaN fade never starts an entry by comparison: it counts as no fade.
        const float fade = std::isnan(entry.fadeLength) ? 0.0f : entry.fadeLength;
        if (fade >= remaining(allLayers, entry.state->GetLayer()))
        {
            m_Queued.erase(m_Queued.begin() + std::ptrdiff_t(i));
            CrossFade(*entry.state, fade, entry.playMode, false);
            started = true;
            // CrossFade has just enabled the clone, so the times left are out of date; the next
            // entry on that layer must measure against it too.
            cached = false;
        }
        else
            ++i;
    }
}

// One pass aligns synced layers, advances the states, deletes pending ones, starts due queue
// entries and samples the result. Updating a state can run callbacks that change m_States, so the
// loop goes by index and checks the state's place afterwards.
void Animation::UpdateAnimation(double globalTime)
{
    UpdatePassScope scope(m_UpdatePassDepth);
    // Done before the states advance, so this pass already uses the common speed and time.
    for (int layer : m_SyncedLayers)
        SyncLayerTimes(layer);
    bool needsSample = false;
    AnimationState* stackStopped[16];
    std::vector<AnimationState*> heapStopped;
    int stoppedCount = 0;
    for (size_t i = 0; i < m_States.size();)
    {
        AnimationState* state = m_States[i];
        if (state->IsEnabled() && !state->IsMarkedForDestroy())
        {
            // A state that stops in this update is kept for one last sample. One that is pending
            // deletion goes further down in this same pass, so its pointer must not be kept.
            if (state->Update(globalTime, this) && !state->HasFlag(AnimationState::kPendingDeletion) &&
                !state->IsMarkedForDestroy())
            {
                if (stoppedCount < 16)
                    stackStopped[stoppedCount] = state;
                else
                    heapStopped.push_back(state);
                ++stoppedCount;
            }
        }
        // Callbacks may have changed the list: find the state again.
        if (i >= m_States.size() || m_States[i] != state)
        {
            auto position = std::find(m_States.begin(), m_States.end(), state);
            if (position == m_States.end())
                continue;
            i = size_t(position - m_States.begin());
        }
        needsSample = needsSample || TakesPart(*state);
        // Changes noted on a state are gathered on the component, where SampleInternal reads them,
        // and cleared so that they count once.
        m_DirtyMask |= state->GetDirtyMask();
        state->SetDirtyMask(0);
        if (state->HasFlag(AnimationState::kPendingDeletion) && !state->IsMarkedForDestroy())
        {
            // The entries must go before the state does: ProcessQueue reads entry.state later in
            // this pass.
            RemoveQueueEntriesOf(state);
            m_States.erase(m_States.begin() + std::ptrdiff_t(i));
            // Clones sharing its curves (never the case for a clone's own) are told by DestroyState's
            // rule as well.
            if (state->HasFlag(AnimationState::kOwnsCurves))
                for (AnimationState* other : m_States)
                    if (other->GetCurves() == state->GetCurves())
                    {
                        // The array goes with its owner. A null array reads as no curves until
                        // RebuildStateCurves gives the state one of its own.
                        other->SetCurves(nullptr, false);
                        m_DirtyMask |= kDirtyRebind;
                    }
            delete state;
            m_DirtyMask |= kDirtyResort;
            // m_ActiveStates may still hold the deleted pointer. A count of 0 keeps it from being
            // used and makes the next sample work out the masks again.
            m_ActiveStateCount = 0;
            continue;
        }
        ++i;
    }
    bool started = false;
    ProcessQueue(started);
    needsSample = needsSample || started;
    // Stopped states that a callback destroyed are no longer there to sample.
    std::vector<AnimationState*> stopped(stackStopped, stackStopped + std::min(stoppedCount, 16));
    stopped.insert(stopped.end(), heapStopped.begin(), heapStopped.end());
    stopped.erase(std::remove_if(stopped.begin(), stopped.end(),
                                 [this](AnimationState* state) {
                                     return !HasState(state) || state->IsMarkedForDestroy();
                                 }),
                  stopped.end());
    if (!stopped.empty())
    {
        for (AnimationState* state : stopped)
            state->BeginFinalSample();
        SampleInternal();
        for (AnimationState* state : stopped)
            state->EndFinalSample();
    }
    else if (needsSample)
        SampleInternal();
    // The scope is still open here, so 1 means the outermost pass. A nested pass leaves marked
    // states alone, because the outer loop may be holding one of them.
    if (m_UpdatePassDepth == 1)
        DeleteMarkedStates();
}

// Writes the current pose without advancing time or running the queue. Dirty bits are gathered
// even from states that take no part, since a rebind covers all states.
void Animation::Sample()
{
    bool any = false;
    for (AnimationState* state : m_States)
    {
        m_DirtyMask |= state->GetDirtyMask();
        state->SetDirtyMask(0);
        any = any || TakesPart(*state);
    }
    if (any)
        SampleInternal();
}
