#pragma once
// Custom animated-property handlers: the animation system asks the registry for the handler of a
// (class ID, binding type) pair for properties it cannot reach itself. The animation module
// installs its registry when it starts (null before and after); callers test the slot.

#include <string>

class Object;

// The parts of an animation system's records that a handler reads.
struct BoundCurve
{
    Object* targetObject = nullptr;
    // What the handler's BindValue made of the generic binding's attribute.
    int customAttribute = 0;
};
struct GenericBinding
{
    int attribute = 0;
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
