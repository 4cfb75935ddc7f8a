/*
 * Edits, measures, serialises and fires the events of one animation clip. SetCurve sorts each
 * incoming curve into a transform list or the general float list, and a change that took effect
 * ends in ClipWasModified, which discards the muscle data, tells the users, marks the cached range
 * as not computed and calls the global hook. GetRange refills that cache on demand, and GetLength
 * uses it when no muscle clip gives the length. Loading and saving go through Transfer, whose
 * field order matters: the compressed flag and the muscle clip size are read before the helpers
 * that depend on them.
 */
#include "Runtime/Animation/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Runtime/Animation/AnimationCurveKeyOperations.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABBSerialize.h"
#include "Runtime/Core/Messages/BuiltinMessages.h"
#include "Runtime/Serialize/Streams/CacheReaderBase.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(AnimationClip, false)

namespace
{
constexpr float kInfinity = std::numeric_limits<float>::infinity();
constexpr int kTransformClassID = 4;

// Both hooks are shared by all clips and are null until installed, so each call to them is guarded
// by a null test.
AnimationClip::ClipChangedCallback g_ClipChanged = nullptr;
AnimationEventFireFunction g_FireEvent = nullptr;

// A text shorter than the prefix compares unequal, so it gives false and needs no length test of
// its own.
bool StartsWith(const std::string& text, const char* prefix)
{
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

// Component index of the attribute's last letter among the given letters, or -1.
int ComponentOf(const std::string& attribute, const char* letters)
{
    // Calling back() on an empty string is undefined, so this case leaves first.
    if (attribute.empty())
        return -1;
    // strchr also finds the terminating zero of the letters, hence the test of *found below. With
    // "xyzw", "m_LocalRotation.w" gives 3, while plain "m_LocalRotation" ends in 'n' and gives -1.
    const char* found = std::strchr(letters, attribute.back());
    return found && *found ? int(found - letters) : -1;
}

// Returns the first record with exactly this path, or null. The pointer goes into the vector, so
// it is valid only until the vector grows or loses an element.
template <class Record>
Record* FindByPath(std::vector<Record>& curves, const std::string& path)
{
    for (Record& record : curves)
        if (record.path == path)
            return &record;
    return nullptr;
}

// Steps 3-5 of SetCurve for one transform channel: merge one component, or erase the whole curve.
template <class Record>
bool SetTransformCurve(std::vector<Record>& curves, const std::string& path, const std::string& attribute,
                       const AnimationCurve* curve, const char* letters, const char* wholeName,
                       const char* wholeAlias, const std::string& removalError)
{
    if (curve)
    {
        Record* record = FindByPath(curves, path);
        if (!record)
        {
            // The address is taken after emplace_back because growth may move the records. A
            // path's first component creates the record; later components of the same path find it
            // and merge into the same curve.
            curves.emplace_back();
            record = &curves.back();
            record->path = path;
            record->curve.SetStoredPreInfinity(kInternalWrapClamp);
            record->curve.SetStoredPostInfinity(kInternalWrapClamp);
        }
        const int component = ComponentOf(attribute, letters);
        if (component < 0)
            ErrorString("Can't assign curve because " + attribute + " is not a valid Transform property.");
        else
            MergeFloatCurveIntoComponent(*curve, component, record->curve);
        return true;
    }
    // The components share one set of keys, so only the whole curve can be removed:
    // "m_LocalRotation" or "localRotation" is accepted, "m_LocalRotation.x" is refused. The false
    // result keeps SetCurve from announcing a change.
    if (attribute != wholeName && attribute != wholeAlias)
    {
        ErrorString(removalError);
        return false;
    }
    for (size_t i = 0; i < curves.size(); ++i)
        if (curves[i].path == path)
        {
            // Erasing shifts the later records, so the loop must not go on with its index; it
            // returns at once. A path without a curve falls through to false, and nobody is told
            // of a change.
            curves.erase(curves.begin() + long(i));
            return true;
        }
    return false;
}

template <class Curve>
void Widen(const Curve& curve, float& start, float& stop)
{
    // An empty curve has no key 0 to read and must not affect the range.
    if (curve.GetKeyCount() == 0)
        return;
    // Reads just the first and last key, which relies on keys being in time order. Keys at 0.5, 1
    // and 2 widen the start to at most 0.5 and the stop to at least 2.
    start = std::min(start, curve.GetKey(0).time);
    stop = std::max(stop, curve.GetKey(curve.GetKeyCount() - 1).time);
}
} // namespace

void AnimationClip::SetAnimationClipChangedCallback(ClipChangedCallback callback)
{
    // There is one slot: a new callback replaces the previous one, and null switches the hook off.
    g_ClipChanged = callback;
}

void SetAnimationEventFireFunction(AnimationEventFireFunction fire)
{
    g_FireEvent = fire;
}

AnimationClip::AnimationClip(int memoryLabel, ObjectCreationMode mode)
    : Motion(memoryLabel, mode), m_MuscleClipAllocator(tarvolo::memory::ChainedAllocator::kDefaultBlockSize)
{
}

AnimationClip::~AnimationClip()
{
    // The hook runs first, while the listener list is still linked, so it can reach the states
    // that play this clip. The null argument marks the clip as going away.
    CallClipChanged(nullptr);
    DropMuscleData();
    m_ObjectUsers.NotifyAll(kOnDidModifyMotion);
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    m_Events.clear();
    // The nodes belong to the animation states, so they are unlinked rather than deleted;
    // otherwise they would keep pointing into a destroyed list.
    m_Listeners.ClearLinksOfAll();
    m_MuscleClipAllocator.Reset();
}

void AnimationClip::CallClipChanged(AnimationClip* clip)
{
    if (g_ClipChanged)
        g_ClipChanged(clip, m_Listeners);
}

void AnimationClip::DropMuscleData()
{
    // The constant lives in the clip's allocator, so the pointer and size are cleared along with
    // the reset; a pointer left behind would refer to released memory. The bindings go too, as
    // they describe the values of that muscle clip.
    m_MuscleClip = nullptr;
    m_MuscleClipSize = 0;
    m_MuscleClipAllocator.Reset();
    m_ClipBindingConstant.genericBindings.clear();
    m_ClipBindingConstant.genericBindings.shrink_to_fit();
    m_ClipBindingConstant.pptrCurveMapping.clear();
}

void AnimationClip::OnAfterLoad(int mode)
{
    Super::OnAfterLoad(mode);
    NotifyObjectUsers(kOnDidModifyMotion);
    // The pair (+inf, -inf) is the mark for "not computed". It is set before the hook is called,
    // so a hook that asks for the range gets one worked out from the loaded curves.
    m_CachedStart = kInfinity;
    m_CachedStop = -kInfinity;
    CallClipChanged(this);
}

void AnimationClip::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored 0 or 7, for example, ends up as legacy. The curves are kept, and GetLength then
    // measures them.
    if (m_AnimationType < kLegacy || m_AnimationType > kHumanoid)
    {
        DropMuscleData();
        m_AnimationType = kLegacy;
    }
}

void AnimationClip::NotifyObjectUsers(const MessageIdentifier& message)
{
    m_ObjectUsers.NotifyAll(message);
}

void AnimationClip::ClipWasModified(bool dropMuscleData)
{
    // Dropping comes before the notifications, so users and the hook do not meet muscle data that
    // disagrees with the edited curves.
    if (dropMuscleData)
        DropMuscleData();
    NotifyObjectUsers(kOnDidModifyMotion);
    m_CachedStart = kInfinity;
    m_CachedStop = -kInfinity;
    CallClipChanged(this);
}

// Picks the list by class and attribute prefix. For a transform, "localPosition.y" goes to the
// position curves and is merged as component 1. A transform attribute with none of the three
// prefixes is stored as an ordinary float curve, like the properties of other classes.
void AnimationClip::SetCurve(const std::string& path, int classID, MonoScript* script, const std::string& attribute,
                             const AnimationCurve* curve)
{
    if (m_AnimationType != kLegacy)
    {
        ErrorString("Can't use AnimationClip::SetCurve at Runtime on non Legacy AnimationClips");
        return;
    }
    if (classID == -1)
    {
        ErrorString("Can't assign curve because the type does not inherit from Component.");
        return;
    }
    bool changed;
    if (classID == kTransformClassID && (StartsWith(attribute, "m_LocalRotation") || StartsWith(attribute, "localRotation")))
        changed = SetTransformCurve(m_RotationCurves, path, attribute, curve, "xyzw", "m_LocalRotation", "localRotation",
                                    "Can't remove individual animation rotation curve " + attribute +
                                        " you must remove the entire animation curve with m_LocalRotation.");
    else if (classID == kTransformClassID &&
             (StartsWith(attribute, "m_LocalPosition") || StartsWith(attribute, "localPosition")))
        changed = SetTransformCurve(m_PositionCurves, path, attribute, curve, "xyz", "m_LocalPosition", "localPosition",
                                    "Can't remove individual position animation curve " + attribute +
                                        " you must remove the entire animation curve with m_LocalPosition.");
    else if (classID == kTransformClassID && (StartsWith(attribute, "m_LocalScale") || StartsWith(attribute, "localScale")))
        changed = SetTransformCurve(m_ScaleCurves, path, attribute, curve, "xyz", "m_LocalScale", "localScale",
                                    "Can't remove individual scale animation curve " + attribute +
                                        " you must remove the entire animation curve with m_LocalScale.");
    else
    {
        // A float curve is identified by class, path, attribute and script together; a missing
        // script counts as instance ID 0, so that curves without a script still match each other.
        const int scriptID = script ? script->GetInstanceID() : 0;
        FloatCurves::iterator found = std::find_if(m_FloatCurves.begin(), m_FloatCurves.end(), [&](const FloatCurve& f) {
            return f.classID == classID && f.path == path && f.attribute == attribute &&
                   f.script.GetInstanceID() == scriptID;
        });
        if (curve)
        {
            // Replacing just the curve keeps the record's place in the list and its cached binding
            // hash, which stays right because path and attribute are the same.
            if (found != m_FloatCurves.end())
                found->curve = *curve;
            else
            {
                FloatCurve record;
                record.path = path;
                record.attribute = attribute;
                record.classID = classID;
                record.script = PPtr<MonoScript>(scriptID);
                record.curve = *curve;
                m_FloatCurves.push_back(std::move(record));
            }
            changed = true;
        }
        else
        {
            // Removing a curve that does not exist is not a change: the muscle data survives and
            // no notification goes out.
            changed = found != m_FloatCurves.end();
            if (changed)
                m_FloatCurves.erase(found);
        }
    }
    if (changed)
        ClipWasModified(true);
}

void AnimationClip::ClearCurves()
{
    // The events are kept, so a later GetRange spans the events alone, or gives (0, 1) if there
    // are none.
    m_RotationCurves.clear();
    m_PositionCurves.clear();
    m_ScaleCurves.clear();
    m_FloatCurves.clear();
    m_PPtrCurves.clear();
    ClipWasModified(true);
}

void AnimationClip::EnsureQuaternionContinuity()
{
    // The leading :: is needed because the member function of the same name hides the free
    // function that does the work on one curve.
    for (QuaternionCurve& curve : m_RotationCurves)
        ::EnsureQuaternionContinuity(curve.curve);
    CallClipChanged(this);
}

void AnimationClip::AddEvent(const AnimationEvent& event)
{
    // Keeps the events sorted by time, which GetRange and FireAnimationEventsInRange rely on when
    // they read the first or last one. With events at 0.5, 1 and 1, a new event at 1 goes in at
    // index 1. The muscle data is left alone, since the curves have not changed.
    Events::iterator at = std::lower_bound(m_Events.begin(), m_Events.end(), event.time,
                                           [](const AnimationEvent& e, float time) { return e.time < time; });
    m_Events.insert(at, event);
    NotifyObjectUsers(kOnDidModifyMotion);
    m_CachedStart = kInfinity;
    m_CachedStop = -kInfinity;
    CallClipChanged(this);
}

std::pair<float, float> AnimationClip::GetRange()
{
    // The cache counts as empty only when both values hold their marks; any other pair is returned
    // without looking at the curves.
    if (!(m_CachedStart == kInfinity && m_CachedStop == -kInfinity))
        return {m_CachedStart, m_CachedStop};
    float start = kInfinity, stop = -kInfinity;
    for (const QuaternionCurve& c : m_RotationCurves)
        Widen(c.curve, start, stop);
    for (const Vector3Curve& c : m_PositionCurves)
        Widen(c.curve, start, stop);
    for (const Vector3Curve& c : m_ScaleCurves)
        Widen(c.curve, start, stop);
    for (const FloatCurve& c : m_FloatCurves)
        Widen(c.curve, start, stop);
    for (const PPtrCurve& c : m_PPtrCurves)
    {
        if (c.curve.empty())
            continue;
        // The last reference holds for one frame.
        start = std::min(start, c.curve[0].time);
        // With a last key at 1.0 and 60 samples per second, the stop is about 1.0167. Without the
        // extra frame the last object would have no time on screen.
        stop = std::max(stop, c.curve[c.curve.size() - 1].time + 1.0f / m_SampleRate);
    }
    if (!m_Events.empty())
    {
        // Sorted events make the first and last enough.
        start = std::min(start, m_Events.front().time);
        stop = std::max(stop, m_Events.back().time);
    }
    // Both marks still standing means that no key and no event was found. Replacing them also lets
    // the cache count as computed, so an empty clip is not scanned again on each call.
    if (start == kInfinity && stop == -kInfinity)
    {
        start = 0.0f;
        stop = 1.0f;
    }
    m_CachedStart = start;
    m_CachedStop = stop;
    return {start, stop};
}

float AnimationClip::GetLength()
{
    // A muscle clip running from 0.5 to 2 has length 1.5. Without one, keys from 0.5 to 2 give 2,
    // because that length is measured from time 0 and not from the first key.
    if (m_AnimationType != kLegacy && m_MuscleClip)
        return m_MuscleClip->m_StopTime - m_MuscleClip->m_StartTime;
    return GetRange().second;
}

void FireAnimationEventsInRange(AnimationClip& clip, float previousTime, float currentTime, Object* target)
{
    // The test for events also protects the front() calls below, which need a non-empty list. The
    // copy is passed on by reference, so what a handler changes in an event does not reach the
    // clip.
    if (previousTime == currentTime || !clip.HasEvents() || !g_FireEvent)
        return;
    // Firing may call scripts that change the clip's events: walk a copy.
    AnimationClip::Events events = clip.GetEvents();
    if (previousTime < currentTime)
    {
        // The loop below leaves out events at exactly previousTime, so an event at 0 would be
        // missed when playback starts there. For the same reason it is not fired twice.
        if (previousTime == 0.0f && events.front().time == 0.0f)
            g_FireEvent(events.front(), nullptr, target);
        // The interval is open at the start and closed at the end, so adjoining steps share no
        // event: 0.2 to 0.5 fires an event at 0.5, and 0.5 to 0.8 does not fire it again.
        for (AnimationEvent& event : events)
            if (event.time > previousTime && event.time <= currentTime)
                g_FireEvent(event, nullptr, target);
        return;
    }
    // Two passes keep playback order across the wrap. Going from 0.9 to 0.1 with events at 0.05
    // and 0.95 fires 0.95 first and 0.05 second; a single pass over the sorted list would reverse
    // them.
    for (AnimationEvent& event : events)
        if (event.time > previousTime)
            g_FireEvent(event, nullptr, target);
    for (AnimationEvent& event : events)
        if (event.time < currentTime)
            g_FireEvent(event, nullptr, target);
}

void AnimationClip::CompressRotationCurves(std::vector<CompressedAnimationCurve>& out)
{
    out.resize(m_RotationCurves.size());
    bool noticed = false;
    for (size_t i = 0; i < m_RotationCurves.size(); ++i)
    {
        const QuaternionCurve& curve = m_RotationCurves[i];
        out[i].CompressQuaternionCurve(curve);
        // Looking at the first key is enough when keys are in time order. A first key at -0.000001
        // passes without notice, one at -0.5 is logged; the curve is compressed in either case.
        if (!noticed && curve.curve.GetKeyCount() > 0 && curve.curve.GetKey(0).time < -0.00001f)
        {
            noticed = true;
            LogEngineMessage("Animation Clip " + std::string(GetName()) +
                                 " contains negative time keys. This may cause your animation to look wrong, as "
                                 "negative time keys are not supported in compressed animation clips!",
                             0, "", __LINE__, kLogModeLog, GetInstanceID(), 0);
        }
    }
}

template <class TransferFunction>
void AnimationClip::TransferRotationCurves(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsReading())
    {
        QuaternionCurves plain;
        std::vector<CompressedAnimationCurve> compressed;
        // Both lists are read whatever the flag says, because both are in the stream and skipping
        // one would misplace every later field. m_Compressed must already have been read, as it
        // decides which list is used.
        transfer.Transfer(plain, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
        if (!m_Compressed)
        {
            m_RotationCurves = std::move(plain);
            return;
        }
        // The plain list of a compressed clip is discarded; each compressed curve comes back as one
        // rotation curve, unless its vectors cannot be decoded together.
        m_RotationCurves.clear();
        m_RotationCurves.reserve(compressed.size());
        for (const CompressedAnimationCurve& packed : compressed)
        {
            // The check runs before a record is added, so a refused curve leaves no empty rotation
            // curve behind and the remaining ones still load.
            const std::string fault = packed.CheckConsistency();
            if (!fault.empty())
            {
                CacheReaderBase* cacher = transfer.GetStream().GetCacher();
                ErrorStringObject("Dropping the compressed rotation curve '" + packed.m_Path + "' of animation clip '" +
                                      std::string(GetName()) + "' in '" +
                                      (cacher ? cacher->GetPathName() : std::string()) + "': " + fault,
                                  GetInstanceID());
                continue;
            }
            m_RotationCurves.emplace_back();
            packed.DecompressQuaternionCurve(m_RotationCurves.back());
        }
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        QuaternionCurves none;
        std::vector<CompressedAnimationCurve> compressed;
        if (m_Compressed)
            CompressRotationCurves(compressed);
        // Exactly one list carries the curves and the other is written empty, which keeps the
        // stream layout the same for both kinds of clip. Both operands are named vectors of one
        // type, so choosing between them copies nothing.
        transfer.Transfer(m_Compressed ? none : m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    }
    else
    {
        // Type tree and reference remapping: the rotation curves hold no references.
        std::vector<CompressedAnimationCurve> compressed;
        transfer.Transfer(m_RotationCurves, "m_RotationCurves", 1);
        transfer.Transfer(compressed, "m_CompressedRotationCurves", 1);
    }
}

template <class TransferFunction>
void AnimationClip::TransferMuscleClip(TransferFunction& transfer)
{
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        // Describing the layout needs no data from the clip, so a default constant will do.
        tarvolo::ClipMuscleConstant constant;
        transfer.Transfer(constant, "m_MuscleClip");
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        // Without a muscle clip the default constant is written; writing does not change the clip.
        tarvolo::ClipMuscleConstant empty;
        transfer.Transfer(m_MuscleClip ? *m_MuscleClip : empty, "m_MuscleClip");
    }
    else if constexpr (TransferFunction::IsReading())
    {
        // While the constant is read, the transfer works with this context, which points at the
        // clip's own allocator. The context is local, so the outer allocator has to be put back
        // before this function returns.
        tarvolo::ReadContext context;
        context.allocator = &m_MuscleClipAllocator;
        void* outer = transfer.GetAllocator();
        transfer.SetAllocator(&context);
        if (!m_MuscleClip)
        {
            // The stored size pre-sizes the first block, never beyond what the file holds.
            const size_t remaining = transfer.GetStream().GetRemaining();
            // A stored size of 4,000,000 with 2,000 bytes left in the stream reserves 2,000, so a
            // damaged size cannot force a huge allocation.
            m_MuscleClipAllocator.Reserve(m_MuscleClipSize < remaining ? m_MuscleClipSize : remaining);
            m_MuscleClip = m_MuscleClipAllocator.Construct<tarvolo::ClipMuscleConstant>();
        }
        if (m_MuscleClip)
            transfer.Transfer(*m_MuscleClip, "m_MuscleClip");
        else
            tarvolo::RefuseRecordField(transfer, "m_MuscleClip", "no memory for the constant");
        transfer.SetAllocator(outer);
        // The earliest cause is the one reported: a failure noted in the context, then a stream
        // that ran out. The content check runs only if neither occurred, since a half-read
        // constant would give misleading results.
        std::string fault = context.failure;
        if (fault.empty() && transfer.HasFailed())
            fault = "the data ends inside the muscle clip";
        if (fault.empty() && m_MuscleClip)
            fault = tarvolo::CheckClipMuscleConstant(*m_MuscleClip);
        if (!fault.empty())
        {
            CacheReaderBase* cacher = transfer.GetStream().GetCacher();
            ErrorStringObject("Refusing the muscle clip of animation clip '" + std::string(GetName()) + "' in '" +
                                  (cacher ? cacher->GetPathName() : std::string()) + "': " + fault,
                              GetInstanceID());
            // The rest of the clip still reads; the evaluators never see the refused data.
            m_MuscleClip = nullptr;
            m_MuscleClipSize = 0;
            m_MuscleClipAllocator.Reset();
        }
    }
}

template <class TransferFunction>
void AnimationClip::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
        transfer.SetVersion(4);
    // The order of these calls is the order of the fields in the stream, for reading and writing
    // alike; moving one changes the format.
    transfer.Transfer(m_AnimationType, "m_AnimationType");
    transfer.Transfer(m_Compressed, "m_Compressed", 16);
    transfer.Transfer(m_UseHighQualityCurve, "m_UseHighQualityCurve", 16);
    // The two flags before this are single bytes, so the stream is brought back to its alignment
    // before the curve lists.
    transfer.Align();
    TransferRotationCurves(transfer);
    transfer.Transfer(m_PositionCurves, "m_PositionCurves", 1);
    transfer.Transfer(m_ScaleCurves, "m_ScaleCurves", 1);
    transfer.Transfer(m_FloatCurves, "m_FloatCurves", 1);
    transfer.Transfer(m_PPtrCurves, "m_PPtrCurves", 1);
    transfer.Transfer(m_SampleRate, "m_SampleRate");
    transfer.Transfer(m_WrapMode, "m_WrapMode");
    transfer.Transfer(m_Bounds, "m_Bounds");
    // Must come before the muscle clip, whose reading uses this size to reserve memory.
    transfer.Transfer(m_MuscleClipSize, "m_MuscleClipSize");
    TransferMuscleClip(transfer);
    transfer.Transfer(m_ClipBindingConstant, "m_ClipBindingConstant");
    transfer.Transfer(m_Events, "m_Events", 1);
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(AnimationClip)

void RegisterAnimationClipClass()
{
    // The test makes repeated calls harmless.
    if (!Object::HasClassCallbacks(AnimationClip::ClassID))
        Object::RegisterClassCallbacks(AnimationClip::ClassID, &AnimationClip::RegisterClass, nullptr, nullptr, nullptr);
}
