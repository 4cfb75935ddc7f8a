#pragma once
// The curve records of an animation clip: one record per animated transform path (rotation,
// position, scale) or per animated property (float and object-reference curves). The binding hash
// caches what the legacy binder computed from path and attribute (0 until computed); it is never
// written to files and a copied record carries it.

#include <string>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AnimationCurveSerialize.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Mono/MonoScript.h"

struct QuaternionCurve
{
    std::string path;
    AnimationCurveQuaternion curve;
    int hash = 0;

    static const char* GetTypeString() { return "QuaternionCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct Vector3Curve
{
    std::string path;
    AnimationCurveVector3 curve;
    int hash = 0;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
    }
};

struct FloatCurve
{
    std::string path;
    std::string attribute;
    SInt32 classID = 0;
    PPtr<MonoScript> script;
    AnimationCurve curve;
    int hash = 0;

    static const char* GetTypeString() { return "FloatCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

struct PPtrKeyframe
{
    float time = 0.0f;
    PPtr<Object> value;

    static const char* GetTypeString() { return "PPtrKeyframe"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(time, "time");
        transfer.Transfer(value, "value");
    }
};


struct PPtrCurve
{
    std::string path;
    std::string attribute;
    SInt32 classID = 0;
    PPtr<MonoScript> script;
    // Sorted by time; each key's object holds from its time on.
    dynamic_array<PPtrKeyframe> curve{kMemDynamicArray};

    static const char* GetTypeString() { return "PPtrCurve"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(path, "path");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(script, "script");
    }
};

// The fewest stream bytes of each record, so that a stored count is checked against what is left
// before anything is allocated for it.
#define CORVA_CLIP_CURVE_RECORD_TRAITS(Type, minimumSize, mightContainPPtr)                             \
    template <>                                                                                         \
    struct SerializeTraits<Type>                                                                        \
    {                                                                                                   \
        static const char* GetTypeString() { return Type::GetTypeString(); }                            \
        static constexpr bool kIsBasicType = false;                                                     \
        static constexpr bool kMightContainPPtr = mightContainPPtr;                                     \
        static constexpr size_t kMinimumSerializedSize = minimumSize;                                   \
        template <class TransferFunction>                                                               \
        static void Transfer(Type& data, TransferFunction& transfer)                                    \
        {                                                                                               \
            data.Transfer(transfer);                                                                    \
        }                                                                                               \
    };

// A curve is a key count and two modes, a string its length, a reference two words.
CORVA_CLIP_CURVE_RECORD_TRAITS(QuaternionCurve, 16, false)
CORVA_CLIP_CURVE_RECORD_TRAITS(Vector3Curve, 16, false)
CORVA_CLIP_CURVE_RECORD_TRAITS(FloatCurve, 32, true)
CORVA_CLIP_CURVE_RECORD_TRAITS(PPtrKeyframe, 12, true)
CORVA_CLIP_CURVE_RECORD_TRAITS(PPtrCurve, 24, true)
#undef CORVA_CLIP_CURVE_RECORD_TRAITS
