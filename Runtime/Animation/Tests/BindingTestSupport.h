#pragma once
// Native components with animatable fields for the binding tests: plain float and bool fields, a
// boolean-flagged and a plain byte, an int, a field marked not animatable, a nested vector, and
// two classes derived from one base that keep the same field at different offsets.

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"

namespace BindingTesting
{
class AnimatedThing : public Corva::Component
{
    CORVA_OBJECT_CLASS(AnimatedThing, Corva::Component, 197)
    CORVA_DECLARE_OBJECT_SERIALIZE()
public:
    AnimatedThing(int label, ObjectCreationMode mode) : Component(label, mode) {}
    void OnAfterLoad(int mode) override
    {
        Component::OnAfterLoad(mode);
        lastAfterLoadMode = mode;
        ++afterLoads;
    }

    float m_Speed = 1.0f;
    bool m_Flag = false;
    UInt8 m_Toggle = 0;  // shown as a boolean
    UInt8 m_Byte = 0;
    SInt32 m_Count = 0;
    float m_Locked = 0.0f;  // not animatable
    Vector3f m_Offset{0, 0, 0};
    int lastAfterLoadMode = -1;
    int afterLoads = 0;
};

class SpeedBase : public Corva::Component
{
    CORVA_OBJECT_CLASS(SpeedBase, Corva::Component, 198)
public:
    SpeedBase(int label, ObjectCreationMode mode) : Component(label, mode) {}
};

class FastThing : public SpeedBase
{
    CORVA_OBJECT_CLASS(FastThing, SpeedBase, 199)
    CORVA_DECLARE_OBJECT_SERIALIZE()
public:
    FastThing(int label, ObjectCreationMode mode) : SpeedBase(label, mode) {}
    float m_Speed = 0.0f;
};

class SlowThing : public SpeedBase
{
    CORVA_OBJECT_CLASS(SlowThing, SpeedBase, 200)
    CORVA_DECLARE_OBJECT_SERIALIZE()
public:
    SlowThing(int label, ObjectCreationMode mode) : SpeedBase(label, mode) {}
    double m_Padding[4] = {};
    float m_Speed = 0.0f;
};

// Registers the classes above (before the classes initialise).
void RegisterBindingTestClasses();

template <class T>
T& AddComponentOf(Corva::GameObject& gameObject);
} // namespace BindingTesting
