// The Mesh internal calls from C#: channels in and out through the stream strides, the access
// rule with its messages, indices and submeshes, bounds, skinning data, blend-shape channels,
// combining, and creation from the managed constructor.
#include <gtest/gtest.h>
#include <mono/metadata/appdomain.h>
#include <mono/metadata/object.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Runtime/Camera/Mesh/BlendShapeData.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Mesh/VertexData.h"
#include "Runtime/Core/Math/Vector3.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Mono/ScriptingObjects.h"
#include "Runtime/Mono/ScriptingStrings.h"
#include "Runtime/Mono/ScriptingWrappers.h"
#include "Runtime/Mono/Tests/MonoTestHost.h"

namespace
{
// The mesh class must be known before the host initialises the class registry.
const bool g_MeshClassRegistered = (Mesh::RegisterClassCallbacks(), true);

// Class lookup by name through the test host. The fixture's helpers and the tests' own argument
// arrays make their managed calls on this one class.
MonoClass* ProbeClass()
{
    return MonoTesting::EngineClass("MeshProbe");
}

// Gives a null result a visible text, so a failed comparison prints "<null>" instead of
// dereferencing null. The cast is unchecked, so pass only results of probe methods that return a
// string; int results are unboxed by the test itself.
std::string TextOf(MonoObject* result)
{
    return result ? ScriptingStringToStd((MonoString*)result) : "<null>";
}

MonoString* Str(const char* text)
{
    return CreateScriptingStringFromCString(text);
}

// mono_array_set writes through the C type it is given, without checking it against the array's
// class, so the float here has to match the System.Single class used for the allocation.
MonoArray* FloatArray(const std::vector<float>& values)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_single_class(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        mono_array_set(array, float, i, values[i]);
    return array;
}

// The same pairing rule as FloatArray: int elements go with the Int32 class.
MonoArray* IntArray(const std::vector<int>& values)
{
    MonoArray* array = mono_array_new(mono_domain_get(), mono_get_int32_class(), values.size());
    for (size_t i = 0; i < values.size(); ++i)
        mono_array_set(array, int, i, values[i]);
    return array;
}

// The helpers drive a native Mesh through the managed probe, naming the member as a string and
// comparing text. Array answers read "count: elements", with commas inside an element, so an empty
// array is "0:". Whoever calls MakeMesh ends by destroying the mesh.
class MeshBindingsTest : public ::testing::Test
{
protected:
    // Log entries left by an earlier test would upset the exact CountLog checks, so each test
    // starts with an empty capture.
    void SetUp() override
    {
        Mesh::InitializeClass();
        MonoTesting::ClearCaptured();
    }

    // A mesh made by the managed constructor.
    static Mesh& MakeMesh(const char* name)
    {
        MonoObject* managed = MonoTesting::CallStatic(ProbeClass(), "Make", nullptr);
        // EXPECT and not ASSERT, because gtest's fatal assertions compile only in functions
        // returning void.
        EXPECT_NE(managed, nullptr);
        // The managed object carries the pointer to its native mesh; the tests work on that native
        // object and go back to the managed side through ScriptingWrapperFor.
        Mesh* mesh = static_cast<Mesh*>(ScriptingObjectGetCachedPtr(managed));
        mesh->SetName(name);
        return *mesh;
    }

    // Besides the channels, "state" answers with a space-separated line: vertex count, submesh
    // count, two booleans that follow the readable flag, and the number of blend-shape channels.
    static std::string Get(Mesh& mesh, const char* what)
    {
        void* arguments[] = {ScriptingWrapperFor(&mesh), Str(what)};
        return TextOf(MonoTesting::CallStatic(ProbeClass(), "Get", arguments));
    }

    // Values are passed flat, so 12 floats stand for four vectors of three. A null pointer becomes
    // a null managed array, which is different from an empty one. The answer is "set" even when
    // the mesh refuses the data, so a refusal has to be checked through the log or by reading
    // back.
    static std::string Set(Mesh& mesh, const char* what, const std::vector<float>* values)
    {
        void* arguments[] = {ScriptingWrapperFor(&mesh), Str(what), values ? FloatArray(*values) : nullptr};
        return TextOf(MonoTesting::CallStatic(ProbeClass(), "Set", arguments));
    }

    // The meaning of a and b depends on the member: a is usually the submesh, but it is the count
    // for set_subMeshCount, the topology for SetIndices (whose submesh is b) and the keep-layout
    // flag for Clear.
    static std::string Indices(Mesh& mesh, const char* what, const std::vector<int>* values = nullptr, int a = 0,
                               int b = 0)
    {
        // Mono's invoke convention takes reference arguments as the object itself and value types
        // by address, hence &a and &b beside the plain object pointers.
        void* arguments[] = {ScriptingWrapperFor(&mesh), Str(what), values ? IntArray(*values) : nullptr, &a, &b};
        return TextOf(MonoTesting::CallStatic(ProbeClass(), "Indices", arguments));
    }
};

// Four vertices of a unit quad in the z = 0 plane.
const std::vector<float> kQuad = {0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0};
const char kQuadText[] = "4: 0,0,0 1,0,0 0,1,0 1,1,0";

TEST_F(MeshBindingsTest, TheConstructorBindsANewMeshAndChannelsComeBackThroughTheStrides)
{
    Mesh& mesh = MakeMesh("Made");
    EXPECT_EQ(mesh.GetClassID(), 43);
    EXPECT_NE(mesh.GetInstanceID(), 0);
    EXPECT_EQ(ScriptingObjectGetCachedPtr(ScriptingWrapperFor(&mesh)), &mesh);

    // Vertices go in first because they fix the vertex count, four here, that the other channels
    // are measured against.
    ASSERT_EQ(Set(mesh, "vertices", &kQuad), "set");
    EXPECT_EQ(Get(mesh, "vertices"), kQuadText);
    // Channels absent give empty arrays, not arrays of zeros.
    for (const char* channel : {"normals", "tangents", "uv", "uv2", "colors", "colors32"})
        EXPECT_EQ(Get(mesh, channel), "0:") << channel;

    // Interleaved channels: every getter must step by the stream's stride, not the element size.
    const std::vector<float> normals = {0, 0, 1, 0, 0, -1, 0, 1, 0, 1, 0, 0};
    const std::vector<float> tangents = {1, 0, 0, 1, 0, 1, 0, -1, 0, 0, 1, 1, 1, 1, 0, -1};
    const std::vector<float> uv = {0, 0, 1, 0, 0, 1, 1, 1};
    // Values that differ from uv, so a getter reading the wrong texture channel would show. They
    // are exact in binary and compare cleanly as text.
    const std::vector<float> uv2 = {0.5f, 0.25f, 0.75f, 0.5f, 2, 3, 4, 5};
    ASSERT_EQ(Set(mesh, "normals", &normals), "set");
    ASSERT_EQ(Set(mesh, "tangents", &tangents), "set");
    ASSERT_EQ(Set(mesh, "uv", &uv), "set");
    ASSERT_EQ(Set(mesh, "uv2", &uv2), "set");
    // Four channels were added since the vertices were written. Reading the positions again shows
    // that they survived each change of layout.
    EXPECT_EQ(Get(mesh, "vertices"), kQuadText);
    EXPECT_EQ(Get(mesh, "normals"), "4: 0,0,1 0,0,-1 0,1,0 1,0,0");
    EXPECT_EQ(Get(mesh, "tangents"), "4: 1,0,0,1 0,1,0,-1 0,0,1,1 1,1,0,-1");
    EXPECT_EQ(Get(mesh, "uv"), "4: 0,0 1,0 0,1 1,1");
    EXPECT_EQ(Get(mesh, "uv2"), "4: 0.5,0.25 0.75,0.5 2,3 4,5");

    // To bytes: 255 above 1, else max(c, 0) x 255 + 0.5 truncated; back: b / 255.
    const std::vector<float> colors = {1.5f, -0.2f, 0.5f, 1, 0, 0.25f, 1, 0.1f, 1, 1, 1, 1, 0, 0, 0, 0};
    // Traced through the rule: 0.5 x 255 + 0.5 = 128, 0.25 x 255 + 0.5 = 64.25 gives 64, 0.1 x 255
    // + 0.5 = 26, while 1.5 stops at 255 and -0.2 at 0.
    ASSERT_EQ(Set(mesh, "colors", &colors), "set");
    EXPECT_EQ(Get(mesh, "colors32"), "4: 255,0,128,255 0,64,255,26 255,255,255,255 0,0,0,0");
    const std::string asFloats = Get(mesh, "colors");
    const std::vector<float> expected = {1, 0, 128 / 255.0f, 1, 0, 64 / 255.0f, 1, 26 / 255.0f,
                                         1, 1, 1, 1, 0, 0, 0, 0};
    std::vector<float> got;
    // Starts after the colon. strtof skips leading spaces and leaves end on the separator that
    // follows the number, a comma or a space.
    for (const char* at = asFloats.c_str() + asFloats.find(':') + 1; *at;)
    {
        char* end;
        got.push_back(std::strtof(at, &end));
        // Steps over one separator, but stays on the terminator when the text is finished; adding
        // one there would run past the end of the string.
        at = *end ? end + 1 : end;
    }
    // Exact equality, so the printed text has to carry enough digits for each value, such as 128 /
    // 255, to parse back to the same float.
    EXPECT_EQ(got, expected) << asFloats;
    // Bytes travel in the same float array as the other channels; 1 to 16 are exact there and must
    // come back unscaled.
    const std::vector<float> colors32 = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
    ASSERT_EQ(Set(mesh, "colors32", &colors32), "set");
    EXPECT_EQ(Get(mesh, "colors32"), "4: 1,2,3,4 5,6,7,8 9,10,11,12 13,14,15,16");

    // A wrong length is refused with the member's name; a null array removes the channel.
    const std::vector<float> threeNormals(normals.begin(), normals.begin() + 9);
    // Nine floats make three normals against four vertices. The call returns normally; only the
    // log and the unchanged normals below show the refusal.
    EXPECT_EQ(Set(mesh, "normals", &threeNormals), "set");
    EXPECT_EQ(MonoTesting::CountLog("Mesh.normals is out of bounds. The supplied array needs to be the same size as "
                                    "the Mesh.vertices array."),
              1);
    EXPECT_EQ(Get(mesh, "normals"), "4: 0,0,1 0,0,-1 0,1,0 1,0,0");
    EXPECT_EQ(Set(mesh, "normals", nullptr), "set");
    EXPECT_EQ(Get(mesh, "normals"), "0:");
    // Dropping the normals changes the interleaved layout, and the channels that remain must keep
    // their values.
    EXPECT_EQ(Get(mesh, "uv2"), "4: 0.5,0.25 0.75,0.5 2,3 4,5");
    DestroySingleObject(&mesh);
}

// A compressed mesh keeps normals and texture coordinates as IEEE halves (normals with four
// components): the getters give their float values, three or two per element.
TEST_F(MeshBindingsTest, HalfFloatChannelsComeBackAsTheirFloatValues)
{
    Mesh& mesh = MakeMesh("Half");
    const UInt32 mask = (1u << kChannelPosition) | (1u << kChannelNormal) | (1u << kChannelUV);
    // The half layout is requested directly on the native mesh, for two vertices and only the
    // three channels in the mask.
    mesh.ResizeVertices(2, mask, kStreamLayoutDefault, kChannelLayoutHalf);
    // Fatal on purpose: the 16-bit writes below make sense only if the channel really stores
    // halves.
    ASSERT_EQ(mesh.GetVertexData().GetChannel(kChannelNormal).format, kChannelFormatFloat16);
    // Positions are written as full floats, even in this layout.
    const StrideIterator<Vector3f> positions = mesh.GetVertexData().MakeStrideIterator<Vector3f>(kChannelPosition);
    positions[0] = Vector3f(1, 2, 3);
    positions[1] = Vector3f(-4, 5, 6);
    // 1.5 = 0x3E00, -2 = 0xC000, 0.25 = 0x3400, 1 = 0x3C00, 0 = 0x0000, 65504 = 0x7BFF,
    // 2^-24 = 0x0001 (the smallest subnormal), -0.5 = 0xB800.
    const UInt16 normals[2][4] = {{0x3E00, 0xC000, 0x3400, 0x3C00}, {0x0000, 0x7BFF, 0x0001, 0x3C00}};
    const UInt16 uvs[2][2] = {{0xB800, 0x3C00}, {0x3400, 0x0000}};
    // Iterating as UInt16 gives the first half of each vertex's element: n[v] moves by the stride,
    // then (&n[v])[c] moves by one half inside the element.
    const StrideIterator<UInt16> n = mesh.GetVertexData().MakeStrideIterator<UInt16>(kChannelNormal);
    const StrideIterator<UInt16> t = mesh.GetVertexData().MakeStrideIterator<UInt16>(kChannelUV);
    for (int v = 0; v < 2; ++v)
    {
        // Writes all four stored components. The fourth, 0x3C00, is there to be left out: the
        // getter must answer three per normal.
        for (int c = 0; c < 4; ++c)
            (&n[v])[c] = normals[v][c];
        for (int c = 0; c < 2; ++c)
            (&t[v])[c] = uvs[v][c];
    }
    EXPECT_EQ(Get(mesh, "vertices"), "2: 1,2,3 -4,5,6");
    // The last value covers subnormals: 0x0001 is 1/1024 x 2^-14 = 2^-24, about 5.96E-08. A
    // conversion that flushed subnormals would print 0.
    EXPECT_EQ(Get(mesh, "normals"), "2: 1.5,-2,0.25 0,65504," + std::string("5.960464E-08"));
    EXPECT_EQ(Get(mesh, "uv"), "2: -0.5,1 0.25,0");
    DestroySingleObject(&mesh);
}

// Content is written while the mesh is readable, then each checked member is tried on the locked
// mesh and must log exactly one message. Unlocking afterwards shows that the refused writes left
// the data alone.
TEST_F(MeshBindingsTest, AMeshScriptsMayNotReadRefusesWithTheMembersMessageAndKeepsTheRest)
{
    Mesh& mesh = MakeMesh("Locked");
    ASSERT_EQ(Set(mesh, "vertices", &kQuad), "set");
    const std::vector<int> strip = {0, 1, 2, 3};
    ASSERT_EQ(Indices(mesh, "SetTriangleStrip", &strip, 0), "set");
    mesh.SetIsReadable(false);
    MonoTesting::ClearCaptured();

    struct Case
    {
        const char* kind;  // "get", "set" or an index member
        const char* member;
        std::string answer;
        const char* message;
    };
    const std::vector<float> four3 = {1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4};
    const std::vector<float> four4 = {1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4};
    const std::vector<float> four2 = {1, 1, 2, 2, 3, 3, 4, 4};
    const std::vector<int> triangle = {0, 1, 2};
    // Properties are reported as "access name" and methods as "call Name()". The colors32 property
    // reports itself as colors, and set_triangles uses the property wording.
    const Case cases[] = {
        {"get", "vertices", "0:", "Not allowed to access vertices on mesh 'Locked'"},
        {"get", "normals", "0:", "Not allowed to access normals on mesh 'Locked'"},
        {"get", "tangents", "0:", "Not allowed to access tangents on mesh 'Locked'"},
        {"get", "uv", "0:", "Not allowed to access uv on mesh 'Locked'"},
        {"get", "uv2", "0:", "Not allowed to access uv2 on mesh 'Locked'"},
        {"get", "colors", "0:", "Not allowed to access colors on mesh 'Locked'"},
        {"get", "colors32", "0:", "Not allowed to access colors on mesh 'Locked'"},
        {"get", "triangles", "0:", "Not allowed to access triangles on mesh 'Locked'"},
        {"set", "vertices", "set", "Not allowed to access vertices on mesh 'Locked'"},
        {"set", "normals", "set", "Not allowed to access normals on mesh 'Locked'"},
        {"set", "tangents", "set", "Not allowed to access tangents on mesh 'Locked'"},
        {"set", "uv", "set", "Not allowed to access uv on mesh 'Locked'"},
        {"set", "uv2", "set", "Not allowed to access uv2 on mesh 'Locked'"},
        {"set", "colors", "set", "Not allowed to access colors on mesh 'Locked'"},
        {"set", "colors32", "set", "Not allowed to access colors on mesh 'Locked'"},
        {"index", "set_triangles", "set", "Not allowed to access triangles on mesh 'Locked'"},
        {"index", "GetTriangles", "0:", "Not allowed to call GetTriangles() on mesh 'Locked'"},
        {"index", "SetTriangles", "set", "Not allowed to call SetTriangles() on mesh 'Locked'"},
        {"index", "GetIndices", "0:", "Not allowed to call GetIndices() on mesh 'Locked'"},
        {"index", "SetIndices", "set", "Not allowed to call SetIndices() on mesh 'Locked'"},
        {"index", "RecalculateBounds", "done", "Not allowed to call RecalculateBounds() on mesh 'Locked'"},
        {"index", "RecalculateNormals", "done", "Not allowed to call RecalculateNormals() on mesh 'Locked'"},
    };
    for (const Case& c : cases)
    {
        MonoTesting::ClearCaptured();
        const std::string kind = c.kind;
        const std::string member = c.member;
        // Picks an array of the right length for four vertices: 12 floats for three components, 8
        // for two, 16 for four. The access rule is then the only reason left to refuse a write.
        const std::vector<float>* values = member == "vertices" || member == "normals" ? &four3
                                           : member == "uv" || member == "uv2"       ? &four2
                                                                                     : &four4;
        std::string answer;
        if (kind == "get")
            answer = Get(mesh, c.member);
        else if (kind == "set")
            answer = Set(mesh, c.member, values);
        else
            answer = Indices(mesh, c.member, &triangle, 0, 0);
        EXPECT_EQ(answer, c.answer) << kind << " " << member;
        EXPECT_EQ(MonoTesting::CountLog(c.message), 1) << kind << " " << member;
        // Together with the count above, this rules out a second message beside the expected one.
        EXPECT_EQ(MonoTesting::LogEntries().size(), 1u) << kind << " " << member;
    }

    // Nothing changed; the members without an access check still work, silently.
    MonoTesting::ClearCaptured();
    // These getters are checked members, so the flag is lifted just long enough to read the data
    // back.
    mesh.SetIsReadable(true);
    EXPECT_EQ(Get(mesh, "vertices"), kQuadText);
    EXPECT_EQ(Get(mesh, "triangles"), "6: 0 1 2 2 1 3");
    mesh.SetIsReadable(false);
    MonoTesting::ClearCaptured();
    // Both booleans turned False with the flag, while the counts can still be read.
    EXPECT_EQ(Get(mesh, "state"), "4 1 False False 0");
    EXPECT_EQ(Indices(mesh, "GetTriangleStrip", nullptr, 0), "4: 3 2 1 0");
    const std::vector<int> other = {1, 3, 2};
    EXPECT_EQ(Indices(mesh, "SetTriangleStrip", &other, 0), "set");
    // Eight floats per vertex, four weights and then four bone indices: vertex v hangs wholly on
    // bone v.
    const std::vector<float> weights = {1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0,
                                        1, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0};
    EXPECT_EQ(Set(mesh, "boneWeights", &weights), "set");
    EXPECT_EQ(Get(mesh, "boneWeights"), "4: 1,0,0,0/0,0,0,0 1,0,0,0/1,0,0,0 1,0,0,0/2,0,0,0 1,0,0,0/3,0,0,0");
    // Printed as centre/extents: the quad spans 0 to 1 in x and y, so both are 0.5 there and 0 in
    // z.
    EXPECT_EQ(Get(mesh, "bounds"), "0.5,0.5,0/0.5,0.5,0");
    EXPECT_EQ(Indices(mesh, "MarkDynamic"), "done");
    EXPECT_EQ(Indices(mesh, "UploadMeshData", nullptr, 0), "done");
    EXPECT_TRUE(MonoTesting::LogEntries().empty());
    mesh.SetIsReadable(true);
    // The strip (1, 3, 2) set while the mesh was locked is a single triangle, which shows that the
    // unchecked write took effect.
    EXPECT_EQ(Get(mesh, "triangles"), "3: 1 3 2");
    DestroySingleObject(&mesh);
}

TEST_F(MeshBindingsTest, IndicesSubmeshesStripsAndTheirOutOfBoundsMessages)
{
    Mesh& mesh = MakeMesh("Indexed");
    ASSERT_EQ(Set(mesh, "vertices", &kQuad), "set");
    const std::vector<int> two = {0, 1, 2, 2, 1, 3};
    EXPECT_EQ(Indices(mesh, "set_subMeshCount", nullptr, 3), "3");
    EXPECT_EQ(Indices(mesh, "set_triangles", &two), "set");
    // The mesh had three submeshes; assigning all triangles at once leaves one.
    EXPECT_EQ(Get(mesh, "state"), "4 1 True True 0");
    EXPECT_EQ(Get(mesh, "triangles"), "6: 0 1 2 2 1 3");

    // The strip (0, 1, 2, 3) is the triangles (0, 1, 2) and (2, 1, 3); stripified again they
    // come back as the one strip (3, 2, 1, 0).
    const std::vector<int> strip = {0, 1, 2, 3};
    EXPECT_EQ(Indices(mesh, "set_subMeshCount", nullptr, 2), "2");
    EXPECT_EQ(Indices(mesh, "SetTriangleStrip", &strip, 1), "set");
    // The second window of the strip is (1, 2, 3); its first two indices are swapped to (2, 1, 3)
    // so that both triangles keep the same winding.
    EXPECT_EQ(Indices(mesh, "GetTriangles", nullptr, 1), "6: 0 1 2 2 1 3");
    // The order differs but the triangles do not: (3, 2, 1) is (2, 1, 3) rotated, and (2, 1, 0)
    // with its first two swapped is (1, 2, 0), a rotation of (0, 1, 2).
    EXPECT_EQ(Indices(mesh, "GetTriangleStrip", nullptr, 1), "4: 3 2 1 0");
    EXPECT_EQ(Indices(mesh, "GetTopology", nullptr, 1), "0");

    // The corners in order round the edge: (0,0), (1,0), (1,1), (0,1).
    const std::vector<int> quad = {0, 1, 3, 2};
    // Here 2 is the topology and 1 the submesh.
    EXPECT_EQ(Indices(mesh, "SetIndices", &quad, 2, 1), "set");
    EXPECT_EQ(Indices(mesh, "GetTopology", nullptr, 1), "2");
    EXPECT_EQ(Indices(mesh, "GetIndices", nullptr, 1), "4: 0 1 3 2");

    MonoTesting::ClearCaptured();
    // With two submeshes the valid indices are 0 and 1, so -1 and 2 test both ends. The answer 0
    // is also a real topology, which is why the log count matters.
    EXPECT_EQ(Indices(mesh, "GetTopology", nullptr, -1), "0");
    EXPECT_EQ(Indices(mesh, "GetTopology", nullptr, 2), "0");
    EXPECT_EQ(MonoTesting::CountLog("Failed getting topology. Submesh index is out of bounds."), 2);
    EXPECT_EQ(Indices(mesh, "GetIndices", nullptr, 2), "0:");
    EXPECT_EQ(MonoTesting::CountLog("Failed getting indices. Submesh index is out of bounds."), 1);
    // The probe answers with the count read back, so 2 shows that the refused value changed
    // nothing.
    EXPECT_EQ(Indices(mesh, "set_subMeshCount", nullptr, -1), "2");
    EXPECT_EQ(MonoTesting::CountLog("subMeshCount can't be set to negative value"), 1);
    // An index past the vertices is refused by the mesh and changes nothing.
    const std::vector<int> tooFar = {0, 1, 4};
    EXPECT_EQ(Indices(mesh, "SetTriangles", &tooFar, 0), "set");
    EXPECT_EQ(Indices(mesh, "GetTriangles", nullptr, 0), "6: 0 1 2 2 1 3");

    // Optimize changes nothing; Clear keeping the layout drops vertices and indices.
    EXPECT_EQ(Indices(mesh, "Optimize"), "done");
    // Six indices from submesh 0 plus six from submesh 1, whose quad is counted as two triangles.
    EXPECT_EQ(Get(mesh, "triangles").substr(0, 3), "12:");
    EXPECT_EQ(Indices(mesh, "Clear", nullptr, 1), "done");
    EXPECT_EQ(Get(mesh, "vertices"), "0:");
    EXPECT_EQ(Get(mesh, "triangles"), "0:");
    DestroySingleObject(&mesh);
}

TEST_F(MeshBindingsTest, BoundsNormalsSkinningAndBlendShapeChannels)
{
    Mesh& mesh = MakeMesh("Skinned");
    const std::vector<float> triangle = {0, 0, 0, 1, 0, 0, 0, 1, 0, 4, 6, -2};
    ASSERT_EQ(Set(mesh, "vertices", &triangle), "set");
    // From the vertices: min (0, 0, -2), max (4, 6, 0).
    EXPECT_EQ(Get(mesh, "bounds"), "2,3,-1/2,3,1");
    // Centre (1, 2, 3) and extents (4, 5, 6), unrelated to the vertices: an assigned box is kept
    // as given until RecalculateBounds replaces it.
    const std::vector<float> box = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(Set(mesh, "bounds", &box), "set");
    EXPECT_EQ(Get(mesh, "bounds"), "1,2,3/4,5,6");
    EXPECT_EQ(Indices(mesh, "RecalculateBounds"), "done");
    EXPECT_EQ(Get(mesh, "bounds"), "2,3,-1/2,3,1");

    // One triangle (0, 1, 2): its normal is (1,0,0) x (0,1,0) = (0, 0, 1); vertex 3 is in none.
    const std::vector<int> one = {0, 1, 2};
    EXPECT_EQ(Indices(mesh, "set_triangles", &one), "set");
    EXPECT_EQ(Indices(mesh, "RecalculateNormals"), "done");
    // The unused vertex gets a zero normal; normalising must not turn it into NaN.
    EXPECT_EQ(Get(mesh, "normals"), "4: 0,0,1 0,0,1 0,0,1 0,0,0");

    const std::vector<float> weights = {0.5f, 0.5f, 0, 0, 1, 2, 0, 0, 1, 0, 0, 0, 3, 0, 0, 0,
                                        0.25f, 0.25f, 0.25f, 0.25f, 0, 1, 2, 3, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_EQ(Set(mesh, "boneWeights", &weights), "set");
    const std::string skin = "4: 0.5,0.5,0,0/1,2,0,0 1,0,0,0/3,0,0,0 0.25,0.25,0.25,0.25/0,1,2,3 1,0,0,0/0,0,0,0";
    EXPECT_EQ(Get(mesh, "boneWeights"), skin);
    // Reads the native skin directly to show that managed and native field order agree, down to
    // the last bone index of the third vertex.
    ASSERT_EQ(mesh.GetSkin().size(), 4u);
    EXPECT_EQ(mesh.GetSkin()[2].boneIndex[3], 3);
    EXPECT_EQ(mesh.GetSkin()[0].weight[1], 0.5f);
    // 24 floats are three vertices' worth of weights against four vertices.
    const std::vector<float> three(weights.begin(), weights.begin() + 24);
    MonoTesting::ClearCaptured();
    EXPECT_EQ(Set(mesh, "boneWeights", &three), "set");
    EXPECT_EQ(MonoTesting::CountLog("Mesh.boneWeights is out of bounds. The supplied array needs to be the same size "
                                    "as the Mesh.vertices array."),
              1);

    // Three floats per pose, the translation only, so six floats make two bind poses.
    const std::vector<float> poses = {1, 2, 3, -4, 5, -6};
    ASSERT_EQ(Set(mesh, "bindposes", &poses), "set");
    EXPECT_EQ(Get(mesh, "bindposes"), "2: 1,0,1,2,3 1,0,-4,5,-6");
    ASSERT_EQ(mesh.GetBindposes().size(), 2u);
    // Row 0, column 3 holds the x translation; with the indices transposed this would not read -4.
    EXPECT_EQ(mesh.GetBindposes()[1].Get(0, 3), -4.0f);

    // The channels are filled in natively, with names only, which is all that the count and name
    // lookups here need.
    BlendShapeData& shapes = mesh.GetBlendShapeData();
    shapes.channels.resize(2);
    shapes.channels[0].name = "smile";
    shapes.channels[1].name = "blink";
    EXPECT_EQ(Get(mesh, "state").substr(Get(mesh, "state").rfind(' ') + 1), "2");
    EXPECT_EQ(Indices(mesh, "GetBlendShapeName", nullptr, 1), "blink");
    // The managed exception comes back as "Type:message" text. Index 2 is the first one past the
    // two channels.
    EXPECT_EQ(Indices(mesh, "GetBlendShapeName", nullptr, 2), "ArgumentException:Blend shape data index out of range.");
    // BlendShapeIndex returns an int, boxed by the invoke, so it is unboxed here instead of going
    // through TextOf.
    void* byName[] = {ScriptingWrapperFor(&mesh), Str("blink")};
    EXPECT_EQ(*(int*)mono_object_unbox(MonoTesting::CallStatic(ProbeClass(), "BlendShapeIndex", byName)), 1);
    // Lookup by name is case-sensitive, and a name without a match answers -1.
    byName[1] = Str("Blink");
    EXPECT_EQ(*(int*)mono_object_unbox(MonoTesting::CallStatic(ProbeClass(), "BlendShapeIndex", byName)), -1);

    // On a destroyed mesh a negative index still raises the argument exception, checked first;
    // the other members raise the empty null reference.
    MonoObject* wrapper = ScriptingWrapperFor(&mesh);
    // The wrapper was fetched beforehand, since the native mesh must not be touched after this
    // call; the managed object outlives it.
    DestroySingleObject(&mesh);
    int minusOne = -1;
    int zero = 0;
    // Built by hand because the Indices helper needs a live Mesh reference. Slots 3 and 4 hold
    // addresses, so the ints must stay in scope across the calls.
    void* dead[] = {wrapper, Str("GetBlendShapeName"), nullptr, &minusOne, &zero};
    EXPECT_EQ(TextOf(MonoTesting::CallStatic(ProbeClass(), "Indices", dead)),
              "ArgumentException:Blend shape data index out of range.");
    // A negative count is refused before the instance is converted (the probe's read-back raises).
    MonoTesting::ClearCaptured();
    dead[1] = Str("set_subMeshCount");
    EXPECT_EQ(TextOf(MonoTesting::CallStatic(ProbeClass(), "Indices", dead)), "NullReferenceException:");
    EXPECT_EQ(MonoTesting::CountLog("subMeshCount can't be set to negative value"), 1);
    // A valid index, so the exception can come only from the destroyed instance.
    dead[3] = &zero;
    dead[1] = Str("GetTopology");
    EXPECT_EQ(TextOf(MonoTesting::CallStatic(ProbeClass(), "Indices", dead)), "NullReferenceException:");
}

// Runs the same three sources twice into one target: first merged with matrices, then as separate
// submeshes without them.
TEST_F(MeshBindingsTest, CombineMeshesResolvesEachInstanceIDAndPassesTheTransforms)
{
    Mesh& a = MakeMesh("A");
    Mesh& b = MakeMesh("B");
    const std::vector<float> triangle = {0, 0, 0, 1, 0, 0, 0, 1, 0};
    const std::vector<int> one = {0, 1, 2};
    for (Mesh* source : {&a, &b})
    {
        ASSERT_EQ(Set(*source, "vertices", &triangle), "set");
        ASSERT_EQ(Indices(*source, "set_triangles", &one), "set");
    }
    Mesh& target = MakeMesh("Target");
    // The second instance's mesh ID is 0: the engine is handed a null mesh and skips it; the
    // third sits at x + 20 (its position in the list times 10).
    MonoArray* sources = mono_array_new(mono_domain_get(), MonoTesting::EngineClass("Mesh"), 3);
    // Slot 1 is never assigned: mono_array_new zeroes the elements, so it stays null. References
    // are stored with mono_array_setref, which tells the garbage collector about the write.
    mono_array_setref(sources, 0, ScriptingWrapperFor(&a));
    mono_array_setref(sources, 2, ScriptingWrapperFor(&b));
    MonoArray* submeshes = IntArray({0, 0, 0});
    // A managed bool argument is one byte, so its address must point to a one-byte variable and
    // not to an int.
    unsigned char merge = 1;
    unsigned char useMatrices = 1;
    void* arguments[] = {ScriptingWrapperFor(&target), sources, submeshes, &merge, &useMatrices};
    EXPECT_EQ(TextOf(MonoTesting::CallStatic(ProbeClass(), "Combine", arguments)), "done");
    EXPECT_EQ(MonoTesting::CountLog("Combine mesh instance 1 is null."), 1);
    EXPECT_EQ(Get(target, "vertices"), "6: 0,0,0 1,0,0 0,1,0 20,0,0 21,0,0 20,1,0");
    // The second triangle's indices are moved up by the three vertices before it: 0, 1, 2 become
    // 3, 4, 5.
    EXPECT_EQ(Get(target, "triangles"), "6: 0 1 2 3 4 5");

    // The argument array holds the addresses of these flags, so changing the variables is enough
    // for the next call.
    useMatrices = 0;
    merge = 0;
    EXPECT_EQ(TextOf(MonoTesting::CallStatic(ProbeClass(), "Combine", arguments)), "done");
    // Without the transforms both triangles sit at the origin. Six vertices and not twelve:
    // combining replaces what the target held.
    EXPECT_EQ(Get(target, "vertices"), "6: 0,0,0 1,0,0 0,1,0 0,0,0 1,0,0 0,1,0");
    // One submesh per instance; the null one's stays empty.
    EXPECT_EQ(Get(target, "state").substr(0, 4), "6 3 ");
    EXPECT_EQ(Indices(target, "GetTriangles", nullptr, 0), "3: 0 1 2");
    EXPECT_EQ(Indices(target, "GetTriangles", nullptr, 1), "0:");
    EXPECT_EQ(Indices(target, "GetTriangles", nullptr, 2), "3: 3 4 5");
    for (Mesh* mesh : {&a, &b, &target})
        DestroySingleObject(mesh);
}
} // namespace
