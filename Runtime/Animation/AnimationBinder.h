#pragma once
// Turns legacy curve identifiers into bound write targets below an animated root: transform
// channels, plain float and bool fields found through type trees, material properties of a
// renderer, blend-shape weights and the GameObject's active state. Nothing is logged: what cannot
// be found stays unbound (kind 0). Main thread.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Animation/BoundCurve.h"
#include "Runtime/Animation/CurveID.h"
#include "Runtime/Core/Containers/dynamic_array.h"

class Object;
class Transform;
class TypeTree;

namespace AnimationBinder
{
// Transform masks of BindCurves.
enum
{
    kHasPosition = 1,
    kHasRotation = 2,
    kHasScale = 8,
};

typedef std::vector<Transform*> AffectedTransforms;
typedef std::map<int, TypeTree*> TypeTreeCache;

// One entry per live ID at the ID's index (kind 0 where binding failed); the affected transforms
// (a marked transform stands for its subtree) and the mask are rebuilt from empty.
void BindCurves(const CurveIDLookup& lookup, Transform& root, dynamic_array<BoundCurve>& outBound,
                AffectedTransforms& outTransforms, int& outTransformMask);
// False leaves the out record untouched.
bool BindCurve(const CurveID& id, Transform& root, BoundCurve& outBound);
// The address and kind word of an attribute of a resolved target; false leaves the kind 0.
// propertyID receives the whole shader property name ID of material kinds.
bool GetBindingAddress(int classID, Object& target, const std::string& attribute, void*& outAddress,
                       UInt32& outKind, int* outPropertyID = nullptr, SInt32* outScriptFieldOffset = nullptr);

// Class ID to the type tree of the first object of that class bound (scripts are never cached);
// null before the engine starts and after it ends.
TypeTreeCache* GetTypeTreeCache();
void CreateTypeTreeCache();
void DestroyTypeTreeCache();
} // namespace AnimationBinder
