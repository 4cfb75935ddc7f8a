// Feeds arbitrary bytes to the animation clip's read transfer, as a clip's bytes in an asset file.
// Whatever the read keeps must be safe to use: the range and length are taken, every curve is
// evaluated, the muscle clip's streamed frames are walked key by key and the clip is written again.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/Tests/ObjectTestClasses.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"

namespace
{
int Silence(int, const char*, va_list)
{
    return 0;
}

// Sums what the evaluator would read, so that nothing is optimised away.
float WalkMuscleClip(const tarvolo::ClipMuscleConstant& constant)
{
    float sum = constant.m_StopTime - constant.m_StartTime;
    const tarvolo::Clip* clip = constant.m_Clip.Get();
    if (!clip)
        return sum;
    const UInt32* words = clip->m_StreamedClip.m_Data.Get();
    UInt32 position = 0;
    while (words && position < clip->m_StreamedClip.m_DataCount)
    {
        SInt32 keys;
        std::memcpy(&keys, &words[position + 1], 4);
        position += 2;
        for (SInt32 k = 0; k < keys; ++k, position += 5)
        {
            float a;
            std::memcpy(&a, &words[position + 1], 4);
            sum += a + float(words[position] % 7);
        }
    }
    const tarvolo::DenseClip& dense = clip->m_DenseClip;
    const float* samples = dense.m_SampleArray.Get();
    for (UInt64 i = 0; samples && i < UInt64(dense.m_FrameCount) * dense.m_CurveCount; ++i)
        sum += samples[i];
    if (const tarvolo::ValueArrayConstant* values = clip->m_Binding.Get())
        for (UInt32 i = 0; values->m_ValueArray.Get() && i < values->m_Count; ++i)
            sum += float(values->m_ValueArray.Get()[i].m_Index);
    return sum;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool initialized = [] {
        SetConsoleOutputHook(Silence);
        RegisterAnimationClipClass();
        ObjectTesting::EnsureClassesInitialized();
        return true;
    }();
    (void)initialized;
    AnimationClip* clip =
        static_cast<AnimationClip*>(Object::Produce(AnimationClip::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    {
        dynamic_array<UInt8> buffer;
        buffer.assign(data, data + size);
        MemoryCacheReader reader(buffer);
        BinaryReadTransfer transfer(0);
        transfer.GetStream().Init(reader, 0, size);
        clip->SerializeRead(transfer);
        transfer.GetStream().End();
    }
    clip->CheckConsistency();
    clip->OnAfterLoad(0);
    volatile float sink = clip->GetRange().first + clip->GetLength();
    for (QuaternionCurve& curve : clip->GetRotationCurves())
        sink = sink + curve.curve.Evaluate(0.5f).w;
    for (Vector3Curve& curve : clip->GetPositionCurves())
        sink = sink + curve.curve.Evaluate(0.5f).x;
    for (FloatCurve& curve : clip->GetFloatCurves())
        sink = sink + curve.curve.Evaluate(0.5f);
    if (const tarvolo::ClipMuscleConstant* muscle = clip->GetRuntimeMuscleClip())
        sink = sink + WalkMuscleClip(*muscle);
    {
        dynamic_array<UInt8> bytes;
        MemoryCacheWriter writer(bytes);
        BinaryWriteTransfer transfer(0);
        transfer.GetStream().Init(writer);
        clip->SerializeWrite(transfer);
        transfer.GetStream().Finish();
    }
    DestroySingleObject(clip);
    return 0;
}
