// Feeds arbitrary bytes to the readers of the animator's constants and of curves. The first byte
// picks the reader: 0 the avatar constant, 1 the controller constant, 2-4 the float, Vector3f and
// quaternion curves. A constant that reads and passes its check is then walked through every link
// (by writing it again), and a curve is evaluated, so that whatever the check lets through is safe
// to use: no read outside the stream or the records, no allocation from an unchecked count.

#include <cstddef>
#include <cstdint>

#include "Runtime/Animator/Tarvolo/AvatarConstant.h"
#include "Runtime/Animator/Tarvolo/Controller.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryReadTransfer.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"

namespace
{
template <class T>
struct Holder
{
    T& record;
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(record, "m_Record");
    }
};

template <class T>
bool Read(T& record, const uint8_t* data, size_t size, tarvolo::memory::Allocator* allocator)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(data, data + size);
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer(0);
    tarvolo::ReadContext context;
    context.allocator = allocator;
    transfer.SetAllocator(&context);
    transfer.GetStream().Init(reader, 0, size);
    Holder<T> holder{record};
    holder.Transfer(transfer);
    const bool ok = !transfer.HasFailed();
    transfer.GetStream().End();
    return ok;
}

template <class T>
size_t Write(T& record)
{
    dynamic_array<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(0);
    transfer.GetStream().Init(writer);
    Holder<T> holder{record};
    holder.Transfer(transfer);
    transfer.GetStream().Finish();
    return bytes.size();
}

int Silence(int, const char*, va_list)
{
    return 0;
}

template <class Curve>
void ReadCurve(const uint8_t* data, size_t size)
{
    Curve curve;
    if (!Read(curve, data, size, nullptr))
        return;
    float first, last;
    curve.GetTimeRange(first, last);
    for (float t : {-1.0e6f, -1.0f, 0.0f, 0.5f, 1.0f, 3.0f, 1.0e6f, first, last})
    {
        curve.Evaluate(t);
        if (curve.GetKeyCount() > 0)
            curve.EvaluateClamped(t);
        curve.FindSegment(t);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SetConsoleOutputHook(Silence);
    if (size < 1)
        return 0;
    const uint8_t kind = data[0] % 5;
    ++data;
    --size;
    tarvolo::memory::ChainedAllocator allocator;
    switch (kind)
    {
    case 0:
    {
        tarvolo::AvatarConstant* constant = allocator.Construct<tarvolo::AvatarConstant>();
        if (Read(*constant, data, size, &allocator) && tarvolo::CheckAvatarConstant(*constant).empty())
        {
            Write(*constant);
            tarvolo::IsHuman(*constant);
        }
        break;
    }
    case 1:
    {
        tarvolo::ControllerConstant* constant = allocator.Construct<tarvolo::ControllerConstant>();
        if (Read(*constant, data, size, &allocator) && tarvolo::CheckControllerConstant(*constant).empty())
            Write(*constant);
        break;
    }
    case 2:
        ReadCurve<AnimationCurve>(data, size);
        break;
    case 3:
        ReadCurve<AnimationCurveVector3>(data, size);
        break;
    default:
        ReadCurve<AnimationCurveQuaternion>(data, size);
        break;
    }
    return 0;
}
