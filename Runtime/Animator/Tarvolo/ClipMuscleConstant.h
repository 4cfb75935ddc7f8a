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

    static constexpr size_t kMinimumSerializedSize = 8;
    static const char* GetTypeString() { return "ValueDelta"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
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

    static constexpr size_t kMinimumSerializedSize = 8;
    static const char* GetTypeString() { return "StreamedClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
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

    static constexpr size_t kMinimumSerializedSize = 20;
    static const char* GetTypeString() { return "DenseClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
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

    static constexpr size_t kMinimumSerializedSize = 4;
    static const char* GetTypeString() { return "ConstantClip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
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

    static constexpr size_t kMinimumSerializedSize = 8 + 20 + 4 + 4;
    static const char* GetTypeString() { return "Clip"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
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

// Empty when the clip data can be evaluated without reading past it: every streamed frame and its
// keys inside the words, key counts of at least 1, curve indices below curveCount, and dense samples
// for every frame and curve. Else what is wrong.
std::string CheckClipMuscleConstant(const ClipMuscleConstant& constant);
} // namespace tarvolo
