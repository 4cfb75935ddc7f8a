// Writes the seeds of the clip read fuzzer into the folder given as the argument: an empty clip, a
// clip with every kind of curve and events, the same compressed, and one with a muscle clip.

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"

namespace
{
AnimationClip& NewClip()
{
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    clip->SetName("Seed");
    clip->OnAfterLoad(0);
    return *clip;
}

void AddCurves(AnimationClip& clip)
{
    QuaternionCurve rotation;
    rotation.path = "Hips";
    for (int k = 0; k < 4; ++k)
    {
        // Sine and cosine of one angle keep this a unit quaternion: key 2 lies at 0.5 seconds and
        // turns 0.8 radians about x.
        KeyframeTpl<Quaternionf> key(0.25f * k, Quaternionf(std::sin(0.2f * k), 0, 0, std::cos(0.2f * k)));
        key.inSlope = key.outSlope = Quaternionf(0.1f * k, 0, 0, 0);
        rotation.curve.GetKeys().push_back(key);
    }
    clip.GetRotationCurves().push_back(rotation);
    AnimationCurve x;
    x.GetKeys().push_back(Keyframe(0, 1));
    x.GetKeys().push_back(Keyframe(1, 2));
    clip.SetCurve("Hips", 4, nullptr, "m_LocalPosition.x", &x);
    clip.SetCurve("Lamp", 108, nullptr, "m_Intensity", &x);
    PPtrCurve swap;
    swap.path = "Face";
    swap.attribute = "m_Sprite";
    swap.classID = 212;
    swap.curve.push_back(PPtrKeyframe{0.5f, PPtr<Object>()});
    clip.GetPPtrCurves().push_back(swap);
    AnimationEvent event;
    event.time = 0.5f;
    event.functionName = "Step";
    clip.AddEvent(event);
}

// Builds the muscle clip in the clip's own allocator: the constant, the streamed frame data and
// the value bindings are linked by Set before the constant is handed to the clip.
void AddMuscleClip(AnimationClip& clip)
{
    clip.SetAnimationType(AnimationClip::kGeneric);
    tarvolo::memory::ChainedAllocator& allocator = clip.GetMuscleClipAllocator();
    tarvolo::ClipMuscleConstant* constant = allocator.Construct<tarvolo::ClipMuscleConstant>();
    tarvolo::Clip* data = allocator.Construct<tarvolo::Clip>();
    // One frame of 12 words: its time, its key count, then two keys of five words, each a curve
    // index and four floats; 2 + 2 * 5 = 12. A reader steps by these counts, so a wrong one would
    // take it off the key boundaries.
    UInt32* words = allocator.ConstructArray<UInt32>(12);
    const float time = 0.0f, a = 1.0f;
    const SInt32 two = 2, curve0 = 0, curve1 = 1;
    // memcpy stores the bit patterns of the floats in the integer words without converting the
    // values.
    std::memcpy(&words[0], &time, 4);
    std::memcpy(&words[1], &two, 4);
    std::memcpy(&words[2], &curve0, 4);
    std::memcpy(&words[7], &curve1, 4);
    // The remaining words are the keys' floats: 3 to 6 belong to curve 0 and 8 to 11 to curve 1.
    for (int i : {3, 4, 5, 6, 8, 9, 10, 11})
        std::memcpy(&words[i], &a, 4);
    data->m_StreamedClip.m_Data.Set(words);
    data->m_StreamedClip.m_DataCount = 12;
    // Matches the two indices in the keys and the two entries of the value array below.
    data->m_StreamedClip.curveCount = 2;
    tarvolo::ValueArrayConstant* values = allocator.Construct<tarvolo::ValueArrayConstant>();
    tarvolo::ValueConstant* entries = allocator.ConstructArray<tarvolo::ValueConstant>(2);
    values->m_ValueArray.Set(entries);
    values->m_Count = 2;
    data->m_Binding.Set(values);
    constant->m_Clip.Set(data);
    // The size must not be 0, or GetRuntimeMuscleClip would hand out null.
    clip.SetMuscleClip(constant, 1024);
    clip.GetBindingConstant().genericBindings.push_back(GenericBinding());
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    const std::string folder = argv[1];
    RegisterAnimationClipClass();
    ObjectTesting::EnsureClassesInitialized();
    AnimationClip& empty = NewClip();
    // The first failed write makes ok false; the later writes are then skipped and the exit code
    // is 1.
    bool ok = SerializeTesting::WriteFileBytes(folder + "/empty-clip", SerializeTesting::SerializeObjectBytes(empty));
    AnimationClip& full = NewClip();
    AddCurves(full);
    ok = ok && SerializeTesting::WriteFileBytes(folder + "/curves", SerializeTesting::SerializeObjectBytes(full));
    // The same clip is written again, so both seeds hold the same curves and event.
    full.SetCompressed(true);
    ok = ok && SerializeTesting::WriteFileBytes(folder + "/compressed", SerializeTesting::SerializeObjectBytes(full));
    AnimationClip& muscle = NewClip();
    AddMuscleClip(muscle);
    ok = ok && SerializeTesting::WriteFileBytes(folder + "/muscle-clip", SerializeTesting::SerializeObjectBytes(muscle));
    return ok ? 0 : 1;
}
