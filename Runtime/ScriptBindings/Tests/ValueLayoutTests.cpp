// The managed value types that native code reads and writes in place, against the native records
// that read the same bytes: colours, byte colours, boxes, bone influences, rectangles, curve keys
// and layer masks. Sizes are fixed on the native side at compile time; the test holds the managed
// layout, field by field, to the native offsets.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/AnimationCurve.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Mono/Tests/ManagedLayout.h"

namespace
{
using MonoTesting::ExpectManagedLayout;

static_assert(sizeof(ColorRGBAf) == 16, "a managed Color is four floats");
static_assert(sizeof(ColorRGBA32) == 4, "a managed Color32 is four bytes");
static_assert(sizeof(AABB) == 24, "a managed Bounds is two vectors of three floats");
static_assert(sizeof(BoneInfluence) == 32, "a managed BoneWeight is four floats and four ints");
static_assert(sizeof(Rectf) == 16, "a managed Rect is four floats");
static_assert(sizeof(Keyframe) == 16, "a managed Keyframe is four floats");

// Weight i and bone index i of the native arrays.
size_t Weight(int i) { return offsetof(BoneInfluence, weight) + i * sizeof(float); }
size_t BoneIndex(int i) { return offsetof(BoneInfluence, boneIndex) + i * sizeof(SInt32); }

TEST(ValueLayouts, ManagedValuesMatchTheNativeRecords)
{
    ExpectManagedLayout("CorvaEngine", "Color", sizeof(ColorRGBAf),
                        {{"r", offsetof(ColorRGBAf, r)},
                         {"g", offsetof(ColorRGBAf, g)},
                         {"b", offsetof(ColorRGBAf, b)},
                         {"a", offsetof(ColorRGBAf, a)}});
    ExpectManagedLayout("CorvaEngine", "Color32", sizeof(ColorRGBA32),
                        {{"r", offsetof(ColorRGBA32, r)},
                         {"g", offsetof(ColorRGBA32, g)},
                         {"b", offsetof(ColorRGBA32, b)},
                         {"a", offsetof(ColorRGBA32, a)}});
    ExpectManagedLayout("CorvaEngine", "Bounds", sizeof(AABB),
                        {{"m_Center", offsetof(AABB, m_Center)}, {"m_Extents", offsetof(AABB, m_Extent)}});
    ExpectManagedLayout("CorvaEngine", "BoneWeight", sizeof(BoneInfluence),
                        {{"m_Weight0", Weight(0)},
                         {"m_Weight1", Weight(1)},
                         {"m_Weight2", Weight(2)},
                         {"m_Weight3", Weight(3)},
                         {"m_BoneIndex0", BoneIndex(0)},
                         {"m_BoneIndex1", BoneIndex(1)},
                         {"m_BoneIndex2", BoneIndex(2)},
                         {"m_BoneIndex3", BoneIndex(3)}});
    ExpectManagedLayout("CorvaEngine", "Rect", sizeof(Rectf),
                        {{"m_X", offsetof(Rectf, x)},
                         {"m_Y", offsetof(Rectf, y)},
                         {"m_Width", offsetof(Rectf, width)},
                         {"m_Height", offsetof(Rectf, height)}});
    ExpectManagedLayout("CorvaEngine", "Keyframe", sizeof(Keyframe),
                        {{"m_Time", offsetof(Keyframe, time)},
                         {"m_Value", offsetof(Keyframe, value)},
                         {"m_InSlope", offsetof(Keyframe, inSlope)},
                         {"m_OutSlope", offsetof(Keyframe, outSlope)}});
    // Script fields of layer-mask type are read as one unsigned word of layer bits.
    ExpectManagedLayout("CorvaEngine", "LayerMask", sizeof(uint32_t), {{"m_Mask", 0}});
}
} // namespace
