#pragma once
// Custom animated-property handlers: the animation system asks the registry for the handler of a
// (class ID, binding type) pair for properties it cannot reach itself. The animation module
// installs its registry when it starts (null before and after); callers test the slot.

#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

class Object;

// The parts of an animation system's records that a handler reads.
struct BoundCurve
{
    Object* targetObject = nullptr;
    // What the handler's BindValue made of the generic binding's attribute.
    int customAttribute = 0;
};
// One property a clip made for the animator drives, named by hashes: the CRC-32 of the transform
// path below the animated root (0: the root), the attribute (a transform channel, the CRC-32 of a
// field path, or what a custom binding's GenerateBinding made of its name), the script of a class
// 114 target, the target's class and the custom binding type that handles it (0: none).
struct GenericBinding
{
    UInt32 path = 0;
    UInt32 attribute = 0;
    PPtr<Object> script;
    UInt16 classID = 0;
    UInt8 customType = 0;
    UInt8 isPPtrCurve = 0;

    static const char* GetTypeString() { return "GenericBinding"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(path, "path");
        transfer.Transfer(attribute, "attribute");
        transfer.Transfer(script, "script");
        transfer.Transfer(classID, "classID");
        transfer.Transfer(customType, "customType");
        transfer.Transfer(isPPtrCurve, "isPPtrCurve");
    }
};

template <>
struct SerializeTraits<GenericBinding>
{
    static const char* GetTypeString() { return "GenericBinding"; }
    static constexpr bool kIsBasicType = false;
    static constexpr bool kMightContainPPtr = true;
    static constexpr size_t kMinimumSerializedSize = 20;
    template <class TransferFunction>
    static void Transfer(GenericBinding& data, TransferFunction& transfer)
    {
        data.Transfer(transfer);
    }
};

class IAnimationBinding
{
public:
    // Value types of a binding.
    enum
    {
        kBindFloatToBool = 100001,
        kBindFloat = 100002,
    };

    virtual ~IAnimationBinding() = default;
    virtual float GetFloatValue(const BoundCurve& bound) const = 0;
    virtual void SetFloatValue(const BoundCurve& bound, float value) const = 0;
    virtual void SetPPtrValue(const BoundCurve& bound, int instanceID) const = 0;
    virtual int GetPPtrValue(const BoundCurve& bound) const = 0;
    virtual bool GenerateBinding(const std::string& attribute, bool isPPtrCurve, GenericBinding& outBinding) const = 0;
    virtual int BindValue(Object& target, const GenericBinding& binding, BoundCurve& bound) const = 0;
    virtual std::string SerializedPropertyPathToCurveAttribute(Object&, const char*) const { return std::string(); }
    virtual std::string CurveAttributeToSerializedPath(Object&, const GenericBinding&) const { return std::string(); }
};

class AnimationBindingRegistry
{
public:
    virtual void RegisterBinding(int classID, int bindingType, IAnimationBinding* binding) = 0;

protected:
    ~AnimationBindingRegistry() = default;
};

AnimationBindingRegistry* GetAnimationBindingRegistry();
void SetAnimationBindingRegistry(AnimationBindingRegistry* registry);
