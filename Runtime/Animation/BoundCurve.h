#pragma once
// Where one legacy curve writes: the bound target and the kind word. Low four bits of the kind word:
// 1-3 transform position, rotation, scale; 5 float field; 6 boolean byte; 7 blend-shape weight
// (index in bits 4-31); 8 GameObject active state; 9 and 10 Material and Sprite references; 11
// material float, 12 material colour or vector component, 13 texture scale-and-offset component
// (property name ID cut to bits 4-27, component in bits 28-31). 0 is unbound.

#include "Runtime/Core/BaseTypes.h"

class Object;

enum BoundCurveKind
{
    kUnbound = 0,
    kBindTransformPosition = 1,
    kBindTransformRotation = 2,
    kBindTransformScale = 3,
    kBindFloat = 5,
    kBindFloatToBool = 6,
    kBindBlendShape = 7,
    kBindGameObjectActiveState = 8,
    kBindMaterialPPtr = 9,
    kBindSpritePPtr = 10,
    kBindMaterialFloat = 11,
    kBindMaterialColor = 12,
    kBindMaterialScaleAndOffset = 13,
};

struct BoundCurve
{
    int targetInstanceID = 0;
    // Kinds 11-13: the material index on the renderer, stored as an integer.
    void* targetAddress = nullptr;
    UInt32 kind = kUnbound;
    // Owned by the Animation component: which of its states animate this property.
    UInt32 stateMask = 0;
    Object* targetObject = nullptr;
    // Kinds 11-13: the whole shader property name ID (the kind word keeps only 24 of its bits and
    // loses the marks of built-in names).
    int propertyID = 0;
    // Script fields: the offset in the script's managed instance, which the collector moves; the
    // address is formed from the live instance at every write. -1 otherwise.
    SInt32 scriptFieldOffset = -1;

    int GetKind() const { return int(kind & 0xF); }
};
