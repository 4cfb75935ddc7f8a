#pragma once
// The precompiled form of a clip made for the animator: streamed, dense and constant curve data,
// the values they produce, a human delta pose, reference transforms and the clip settings. One
// graph of plain records in the clip's muscle-clip allocator, read from the asset and never changed
// afterwards; evaluators read it from worker threads.

#include <string>

#include "Runtime/Animator/Tarvolo/Human.h"
#include "Runtime/Animator/Tarvolo/RecordTransfer.h"
#include "Runtime/Animator/Tarvolo/Values.h"

namespace tarvolo
{
// The fixed humanoid output channels a clip value can drive.
constexpr int kClipMuscleIndexCount = 134;

struct ValueDelta
{
    float m_Start = 0.0f;
    float m_Stop = 0.0f;

    TARVOLO_RECORD_TRANSFER(ValueDelta, 8)
    {
        transfer.Transfer(m_Start, "m_Start");
        transfer.Transfer(m_Stop, "m_Stop");
    }
};

// Frames in ascending time: time (float), key count n (int, at least 1), then n keys of a curve
// index and four cubic coefficients a, b, c, d.
struct StreamedClip
{
    UInt32 m_DataCount = 0;
    OffsetPtr<UInt32> m_Data;
    UInt32 curveCount = 0;

    TARVOLO_RECORD_TRANSFER(StreamedClip, 8)
    {
        TransferArray(m_DataCount, m_Data, "data", transfer);
        transfer.Transfer(curveCount, "curveCount");
    }
};

// m_FrameCount frames of m_CurveCount samples each, from m_BeginTime at m_SampleRate.
struct DenseClip
{
    SInt32 m_FrameCount = 0;
    UInt32 m_CurveCount = 0;
    float m_SampleRate = 0.0f;
    float m_BeginTime = 0.0f;
    UInt32 m_SampleArraySize = 0;
    OffsetPtr<float> m_SampleArray;

    TARVOLO_RECORD_TRANSFER(DenseClip, 20)
    {
        transfer.Transfer(m_FrameCount, "m_FrameCount");
        transfer.Transfer(m_CurveCount, "m_CurveCount");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_BeginTime, "m_BeginTime");
        TransferArray(m_SampleArraySize, m_SampleArray, "m_SampleArray", transfer);
    }
};

struct ConstantClip
{
    UInt32 m_DataCount = 0;
    OffsetPtr<float> m_Data;

    TARVOLO_RECORD_TRANSFER(ConstantClip, 4)
    {
        TransferArray(m_DataCount, m_Data, "data", transfer);
    }
};

// Values are numbered streamed curves first, then dense curves, then constants.
struct Clip
{
    StreamedClip m_StreamedClip;
    DenseClip m_DenseClip;
    ConstantClip m_ConstantClip;
    OffsetPtr<ValueArrayConstant> m_Binding;

    TARVOLO_RECORD_TRANSFER(Clip, 8 + 20 + 4 + 4)
    {
        transfer.Transfer(m_StreamedClip, "m_StreamedClip");
        transfer.Transfer(m_DenseClip, "m_DenseClip");
        transfer.Transfer(m_ConstantClip, "m_ConstantClip");
        transfer.Transfer(m_Binding, "m_Binding");
    }
};

struct alignas(16) ClipMuscleConstant
{
    HumanPose m_DeltaPose;
    xform m_StartX;
    xform m_LeftFootStartX;
    xform m_RightFootStartX;
    xform m_MotionStartX;
    xform m_MotionStopX;
    float4 m_AverageSpeed;
    OffsetPtr<Clip> m_Clip;
    float m_StartTime = 0.0f;
    float m_StopTime = 1.0f;
    float m_OrientationOffsetY = 0.0f;
    float m_Level = 0.0f;
    float m_CycleOffset = 0.0f;
    float m_AverageAngularSpeed = 0.0f;
    SInt32 m_IndexArray[kClipMuscleIndexCount];
    UInt32 m_ValueArrayDeltaCount = 0;
    OffsetPtr<ValueDelta> m_ValueArrayDelta;
    bool m_Mirror = false;
    bool m_LoopTime = false;
    bool m_LoopBlend = false;
    bool m_LoopBlendOrientation = false;
    bool m_LoopBlendPositionY = false;
    bool m_LoopBlendPositionXZ = false;
    bool m_KeepOriginalOrientation = false;
    bool m_KeepOriginalPositionY = true;
    bool m_KeepOriginalPositionXZ = false;
    bool m_HeightFromFeet = false;

    ClipMuscleConstant();

    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        if constexpr (TransferFunction::IsBuildingTypeTree())
            transfer.SetVersion(2);
        transfer.Transfer(m_DeltaPose, "m_DeltaPose");
        transfer.Transfer(m_StartX, "m_StartX");
        transfer.Transfer(m_LeftFootStartX, "m_LeftFootStartX");
        transfer.Transfer(m_RightFootStartX, "m_RightFootStartX");
        transfer.Transfer(m_MotionStartX, "m_MotionStartX");
        transfer.Transfer(m_MotionStopX, "m_MotionStopX");
        transfer.Transfer(m_AverageSpeed, "m_AverageSpeed");
        transfer.Transfer(m_Clip, "m_Clip");
        transfer.Transfer(m_StartTime, "m_StartTime");
        transfer.Transfer(m_StopTime, "m_StopTime");
        transfer.Transfer(m_OrientationOffsetY, "m_OrientationOffsetY");
        transfer.Transfer(m_Level, "m_Level");
        transfer.Transfer(m_CycleOffset, "m_CycleOffset");
        transfer.Transfer(m_AverageAngularSpeed, "m_AverageAngularSpeed");
        TransferInlineArray(m_IndexArray, "m_IndexArray", transfer);
        TransferArray(m_ValueArrayDeltaCount, m_ValueArrayDelta, "m_ValueArrayDelta", transfer);
        transfer.Transfer(m_Mirror, "m_Mirror");
        transfer.Transfer(m_LoopTime, "m_LoopTime");
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        transfer.Transfer(m_LoopBlendOrientation, "m_LoopBlendOrientation");
        transfer.Transfer(m_LoopBlendPositionY, "m_LoopBlendPositionY");
        transfer.Transfer(m_LoopBlendPositionXZ, "m_LoopBlendPositionXZ");
        transfer.Transfer(m_KeepOriginalOrientation, "m_KeepOriginalOrientation");
        transfer.Transfer(m_KeepOriginalPositionY, "m_KeepOriginalPositionY");
        transfer.Transfer(m_KeepOriginalPositionXZ, "m_KeepOriginalPositionXZ");
        transfer.Transfer(m_HeightFromFeet, "m_HeightFromFeet");
        transfer.Align();
    }
};

namespace memory
{
class Allocator;
}

// One streamed curve's current cubic segment: the time of the frame that supplied it, then its
// coefficients (value ((c0 d + c1) d + c2) d + c3 at d after that time).
struct StreamedCurveCache
{
    float time = 0.0f;
    float coefficients[4] = {};
};

// The read cursor of one clip instance in its key stream.
struct StreamedClipMemory
{
    StreamedCurveCache* caches = nullptr;
    UInt32 cacheCount = 0;
    // The time of the last seek; minus infinity before the first.
    float time = 0.0f;
    // The byte offset of the first frame not yet applied.
    UInt32 readPosition = 0;
};

// The working memory of one clip instance on one time line.
struct ClipMemory
{
    StreamedClipMemory m_StreamedClipMemory;
    // How many constant curves a whole-clip sample writes.
    UInt32 constantCount = 0;
};

struct ClipInput
{
    float time = 0.0f;
};

struct ClipOutput
{
    // Null when made for no values.
    float* values = nullptr;
};

// Creators answer null when the allocator refuses (freeing what they took); destroyers accept null.
// curveCount is the full count (GetClipCurveCount) or a smaller one of at least S + D.
ClipMemory* CreateClipMemory(const Clip* clip, UInt32 curveCount, memory::Allocator& allocator);
void DestroyClipMemory(ClipMemory* memory, memory::Allocator& allocator);
bool CreateStreamedClipMemory(const StreamedClip& streamedClip, StreamedClipMemory& memory,
                              memory::Allocator& allocator);
void DestroyStreamedClipMemory(StreamedClipMemory& memory, memory::Allocator& allocator);
ClipOutput* CreateClipOutput(UInt32 valueCount, memory::Allocator& allocator);
void DestroyClipOutput(ClipOutput* output, memory::Allocator& allocator);
// S + D + K of the constant's clip.
UInt32 GetClipCurveCount(const ClipMuscleConstant& constant);

// Every curve at input.time: streamed, then dense, then memory.constantCount constants.
void SampleClip(const Clip& clip, const ClipInput& input, ClipMemory& memory, ClipOutput& output);
// Curve index (streamed below S, dense below S + D, else constant) at input.time.
float SampleClipAtIndex(const Clip& clip, const ClipInput& input, ClipMemory& memory, UInt32 index);

// The store kernels. A seek applies every frame up to time; going back restarts from the first.
void SeekStreamedClip(const StreamedClip& streamedClip, StreamedClipMemory& memory, float time);
void SampleStreamedClip(const StreamedClip& streamedClip, StreamedClipMemory& memory, float time, float* values);
float SampleStreamedClipAtIndex(const StreamedClip& streamedClip, StreamedClipMemory& memory, UInt32 index, float time);
// The frames around time and the (unclamped) fraction between them.
void FindDenseClipFrames(const DenseClip& denseClip, float time, SInt32& left, SInt32& right, float& fraction);
void SampleDenseClip(const DenseClip& denseClip, float time, float* values);
float SampleDenseClipAtIndex(const DenseClip& denseClip, UInt32 index, float time);
void SampleConstantClip(const ConstantClip& constantClip, UInt32 count, float* values);
float SampleConstantClipAtIndex(const ConstantClip& constantClip, UInt32 index);

// True when any of the seven motion channels has a curve.
bool HasMotionCurves(const ClipMuscleConstant& constant);
// The pose's root, goal transforms and muscles from a whole-clip sample (values by curve index),
// missing channels at their defaults; look-at, goal weights and scales and the hands' other fields
// are left as they were.
void GetHumanPoseFromValues(const ClipMuscleConstant& constant, const float* values, HumanPose& pose);
// The same from each curve's value at the clip's start.
void GetHumanPoseFromDeltaStart(const ClipMuscleConstant& constant, const ValueDelta* valueDeltas, HumanPose& pose);

// The curve names of the 134 pose channels and their CRC-32 index, sorted by hash.
struct MuscleClipCurveHash
{
    SInt32 index;
    UInt32 hash;
};
// Orders by hash alone, as unsigned numbers.
inline bool operator<(const MuscleClipCurveHash& a, const MuscleClipCurveHash& b)
{
    return a.hash < b.hash;
}
// Builds the names and the index; the Animator's class initialisation calls it once after
// InitCRC32Table.
void InitMuscleClipCurveNames();
// Name of channel 0-133.
const char* GetMuscleClipCurveName(int channel);
// The 134 pairs in ascending hash order.
const MuscleClipCurveHash* GetMuscleClipCurveHashes();
// The channel whose name hashes to hash, or -1.
SInt32 FindMuscleClipCurveChannel(UInt32 hash);

// Empty when the clip data can be evaluated without reading past it: every streamed frame and its
// keys inside the words, key counts of at least 1, curve indices below curveCount, and dense samples
// for every frame and curve. Else what is wrong.
std::string CheckClipMuscleConstant(const ClipMuscleConstant& constant);
} // namespace tarvolo
