/*
 * Checks how GpuProgramParameters files a program's parameters as built-ins, plain values,
 * textures or buffers, and how PrepareValues writes their current values into one packed byte
 * block. The tests add parameters by name, mostly call MakeReady to sort them by ID, then look
 * them up or have them written. TableSource answers for the property values: it returns floats and
 * kinds from tables and notes the matrix sizes asked of it. A UsedPropertyNameSet passed while
 * adding gathers the distinct names and their byte total.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <vector>

#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/BuiltinShaderParamNames.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/UsedPropertyNameSet.h"

namespace
{
int ID(const char* name)
{
    ShaderPropertyName property;
    property.Init(name);
    return property.index;
}

// Property values from a table; every value reports the kind stored with it.
class TableSource : public GpuProgramPropertySource
{
public:
    struct Value
    {
        std::vector<float> floats;
        int kind;
        int answerCount = -1;  // -1: as many as stored
    };
    std::map<int, Value> values;
    std::map<int, int> textureKinds;

    const float* GetFloatValue(int id, int& kind) override { return Get(id, kind); }
    const float* GetVectorValue(int id, int& kind) override { return Get(id, kind); }
    // Returns the stored pointer but may report a count larger than the one requested, which is
    // how the clamping test provokes an oversized answer.
    const float* GetMatrixValue(int id, int requested, int& count, int& kind) override
    {
        requests.push_back(requested);
        const float* v = Get(id, kind);
        const Value& value = values[id];
        count = value.answerCount >= 0 ? value.answerCount : (int)value.floats.size();
        return v;
    }
    // Fills the binding with bytes that depend on ID, position and dimension, cut to eight bits,
    // so that a swapped texture or wrong dimension shows up in the comparison. The pointer
    // returned is the address of the kind entry.
    const void* GetTextureBinding(int id, int dimension, uint8_t* out, int& kind) override
    {
        for (int i = 0; i < kTextureBindingBytes; ++i)
            out[i] = (uint8_t)(id + i + dimension);
        kind = textureKinds[id];
        return &textureKinds[id];
    }
    uint32_t GetBufferValue(int id, const void*& from, int& kind) override
    {
        from = &values[id];
        kind = values[id].kind;
        // ID 5, for example, gives 0xB0000005, so the written value tells which buffer was asked
        // for.
        return 0xB0000000u | (uint32_t)id;
    }

    std::vector<int> requests;

private:
    const float* Get(int id, int& kind)
    {
        Value& value = values[id];
        kind = value.kind;
        return value.floats.data();
    }
};

void Put(std::vector<uint8_t>& out, const void* data, size_t bytes)
{
    out.insert(out.end(), (const uint8_t*)data, (const uint8_t*)data + bytes);
}
}

TEST(GpuProgramParameters, BuiltinsAreRecordedApartAndMakeReadySortsSigned)
{
    // Has to run before parameters are added, since the checks below need the built-in names to be
    // recognised.
    InstallBuiltinShaderParamNames();
    GpuProgramParameters params;
    UsedPropertyNameSet used;
    params.AddVectorParam(4, 0, 4, "corva_Scale", -1, &used);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_EQ(4, params.GetBuiltinParams().mat[kBuiltinIndexScale].gpuIndex);
    params.AddMatrixParam(2, "glstate_matrix_mvp", 4, 4, -1, &used);
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_EQ(2, params.GetBuiltinParams().mat[0].gpuIndex);
    EXPECT_EQ(0, params.GetValuesSize());

    const int low = ID("_ParamsTestLow"), high = ID("_ParamsTestHigh");
    ASSERT_LT(low, high);
    params.AddVectorParam(1, 0, 4, "_ParamsTestHigh", -1, &used);
    params.AddVectorParam(2, 0, 4, "_World2Shadow", -1, &used);  // a built-in matrix name: 0x80000005
    params.AddVectorParam(3, 0, 4, "_ParamsTestLow", -1, &used);
    params.AddVectorParam(5, 0, 4, "_ParamsTestLow", -1, &used);  // duplicates are kept
    EXPECT_EQ(GpuProgramParameters::kStatusChanged, params.GetStatus());
    params.MakeReady();
    EXPECT_EQ(GpuProgramParameters::kStatusReady, params.GetStatus());
    ASSERT_EQ(4u, params.GetValueParams().size());
    // Read as a signed int this ID is negative, so it sorts before the ordinary ones; an unsigned
    // sort would put it last.
    EXPECT_EQ((int)0x80000005u, params.GetValueParams()[0].nameID);
    EXPECT_EQ(low, params.GetValueParams()[1].nameID);
    EXPECT_EQ(high, params.GetValueParams()[3].nameID);
    int cb = 7;
    // Entries 1 and 2 share this ID and the first is returned. The -1 written over the 7 means the
    // parameter is outside a constant buffer.
    EXPECT_EQ(&params.GetValueParams()[1], params.FindParam(low, &cb));
    EXPECT_EQ(-1, cb);
    EXPECT_EQ(nullptr, params.FindParam(ID("_ParamsTestAbsent")));
    // The set counts each ordinary name once and leaves built-ins out.
    EXPECT_EQ(2u, used.size());
    // Two distinct names at 16 bytes each. The block size on the next line is 64 because there the
    // duplicate and the built-in matrix name take 16 bytes as well.
    EXPECT_EQ(32u, used.byteTotal);
    EXPECT_EQ(64, params.GetValuesSize());

    params.AddTextureParam(0, 1, "_ParamsTestTex", 2, &used);
    params.AddBufferParam(0, "_ParamsTestBuf", &used);
    // A texture adds 80 bytes and a buffer 4, so the block is now 148 bytes long.
    EXPECT_EQ(64 + 80 + 4, params.GetValuesSize());
    EXPECT_EQ(32u + 84u, used.byteTotal);
    EXPECT_NE(nullptr, params.FindTextureParam(ID("_ParamsTestTex"), 2));
    EXPECT_EQ(nullptr, params.FindTextureParam(ID("_ParamsTestTex"), 3));
    params.Destroy();
    EXPECT_TRUE(params.GetValueParams().empty());
    EXPECT_TRUE(params.GetTextureParams().empty());
}

TEST(GpuProgramParameters, ConstantBufferParamsAreIndexedWithTheirBuffer)
{
    GpuProgramParameters params;
    const int cb = params.AddConstantBuffer(0x1234, 64);
    params.AddVectorParam(0, 0, 4, "_ParamsCBVec", cb, nullptr);
    params.AddMatrixParam(16, "_ParamsCBMat", 4, 4, cb, nullptr);
    params.AddVectorParam(0, 0, 4, "_ParamsOwnVec", -1, nullptr);
    params.MakeReady();
    int found = -5;
    const GpuProgramParam* p = params.FindParam(ID("_ParamsCBMat"), &found);
    ASSERT_NE(nullptr, p);
    EXPECT_EQ(0, found);
    EXPECT_EQ(16, p->index);
    EXPECT_EQ(3u, params.GetNameIndex().size());
    // A vector takes 16 bytes and a matrix 68, a 4-byte count plus 16 floats, so the three come to
    // 100. Members of the constant buffer count like the parameter outside it.
    EXPECT_EQ(16 + 68 + 16, params.GetValuesSize());
}

TEST(GpuProgramParameters, PrepareValuesWritesTheDataModelLayout)
{
    GpuProgramParameters params;
    params.AddVectorParam(0, 0, 1, "_PVOne", -1, nullptr);
    params.AddVectorParam(1, 0, 4, "_PVFour", -1, nullptr);
    params.AddMatrixParam(2, "_PVMat3", 3, 3, -1, nullptr);
    params.AddMatrixParam(3, "_PVMat4", 4, 4, -1, nullptr);
    // Eight vectors of four floats, written like a matrix: a 4-byte count of 32, then 128 bytes.
    params.AddVectorParam(4, 0, 4, "_PVArray", -1, nullptr, 8);
    params.AddTextureParam(5, 0, "_PVTexA", 2, nullptr);
    params.AddTextureParam(6, 1, "_PVTexB", 4, nullptr);
    params.AddBufferParam(7, "_PVBuffer", nullptr);
    params.MakeReady();

    TableSource source;
    const int one = ID("_PVOne"), four = ID("_PVFour"), mat3 = ID("_PVMat3"), mat4 = ID("_PVMat4"),
              array = ID("_PVArray"), texA = ID("_PVTexA"), texB = ID("_PVTexB"), buffer = ID("_PVBuffer");
    // The number after the floats is the kind, which decides what the recorder gets: here the
    // values of kinds 1 and 2 are recorded, the vector of kind 3 and the texture of kind 4 are
    // not, and the matrix of kind 4 is recorded with a null source.
    source.values[one] = {{2.5f}, 1};
    source.values[four] = {{1, 2, 3, 4}, 3};
    std::vector<float> m16(16), m32(32);
    for (int i = 0; i < 16; ++i)
        m16[i] = 0.5f * i;
    for (int i = 0; i < 32; ++i)
        m32[i] = 100.0f + i;
    source.values[mat3] = {m16, 2};
    source.values[mat4] = {m16, 4};
    source.values[array] = {m32, 1};
    source.values[buffer] = {{}, 2};
    source.textureKinds[texA] = 1;
    source.textureKinds[texB] = 4;

    // The expected bytes, parameter by parameter in sorted ID order.
    std::vector<uint8_t> expected;
    struct Offset
    {
        int id, offset;
    };
    std::vector<Offset> recordedFloats, recordedVectors, recordedMatrices;
    // Walks the parameters in their sorted order, so the expected bytes do not depend on which IDs
    // the names happened to get.
    for (const GpuProgramParam& p : params.GetValueParams())
    {
        const int at = (int)expected.size();
        if (p.nameID == one)
        {
            // One component still fills 16 bytes, padded with zeros.
            const float v[4] = {2.5f, 0, 0, 0};
            Put(expected, v, 16);
            recordedFloats.push_back({one, at});
        }
        else if (p.nameID == four)
            Put(expected, source.values[four].floats.data(), 16);  // kind 3: not recorded
        else
        {
            const std::vector<float>& v = source.values[p.nameID].floats;
            const int32_t n = (int32_t)v.size();
            Put(expected, &n, 4);
            Put(expected, v.data(), v.size() * 4);
            // The recorded offset skips the count and points at the first float.
            recordedMatrices.push_back({p.nameID, at + 4});
        }
    }
    const int texAOffset = (int)expected.size();
    for (int id : {texA, texB})
    {
        const int dimension = id == texA ? 2 : 4;
        for (int i = 0; i < 80; ++i)
            expected.push_back((uint8_t)(id + i + dimension));
    }
    const int bufferOffset = (int)expected.size();
    const uint32_t bufferValue = 0xB0000000u | (uint32_t)buffer;
    Put(expected, &bufferValue, 4);
    // The values take 16 + 16 + 68 + 68 + 132 bytes, the two textures 160 and the buffer 4, which
    // makes 464.
    ASSERT_EQ((size_t)params.GetValuesSize(), expected.size());

    // The 64 extra bytes keep their 0xEE unless PrepareValues writes past the size it announced.
    std::vector<uint8_t> out((size_t)params.GetValuesSize() + 64, 0xEE);
    GpuProgramValueSources recorder;
    bool unrecordable = false;
    uint8_t* end = params.PrepareValues(source, out.data(), out.data(), &recorder, &unrecordable);
    EXPECT_EQ(out.data() + params.GetValuesSize(), end);
    EXPECT_EQ(0, std::memcmp(expected.data(), out.data(), expected.size()));
    for (size_t i = expected.size(); i < out.size(); ++i)
        ASSERT_EQ(0xEE, out[i]) << "guard byte " << i;
    EXPECT_TRUE(unrecordable);
    // A 3x3 matrix asks for 16 floats, the array for 32.
    EXPECT_EQ(3u, source.requests.size());
    EXPECT_NE(source.requests.end(), std::find(source.requests.begin(), source.requests.end(), 32));
    EXPECT_EQ(2, (int)std::count(source.requests.begin(), source.requests.end(), 16));

    ASSERT_EQ(1u, recorder.floats.size());
    EXPECT_EQ(one, recorder.floats[0].nameID);
    EXPECT_EQ(recordedFloats[0].offset, recorder.floats[0].offset);
    EXPECT_EQ(source.values[one].floats.data(), recorder.floats[0].source);
    EXPECT_TRUE(recorder.vectors.empty());
    ASSERT_EQ(3u, recorder.matrices.size());
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ(recordedMatrices[i].id, recorder.matrices[i].nameID);
        EXPECT_EQ(recordedMatrices[i].offset, recorder.matrices[i].offset);
        // Kind 4 records no source pointer.
        if (recorder.matrices[i].nameID == mat4)
        {
            EXPECT_EQ(nullptr, recorder.matrices[i].source);
        }
    }
    ASSERT_EQ(1u, recorder.textures.size());
    EXPECT_EQ(texA, recorder.textures[0].nameID);
    EXPECT_EQ(texAOffset, recorder.textures[0].offset);
    ASSERT_EQ(1u, recorder.buffers.size());
    EXPECT_EQ(bufferOffset, recorder.buffers[0].offset);
}

TEST(GpuProgramParameters, PrepareValuesClampsCountsTheSourceOverstates)
{
    GpuProgramParameters params;
    params.AddMatrixParam(0, "_PVClampMat", 4, 4, -1, nullptr);
    params.AddVectorParam(1, 0, 4, "_PVClampVec", -1, nullptr);
    TableSource source;
    std::vector<float> many(1000, 3.0f);
    // The table holds 1000 floats and says so, while the parameter has room for 16. Written
    // unclamped they would run far past the 84 bytes of the block and its guard bytes.
    source.values[ID("_PVClampMat")] = {many, 0, 1000};
    source.values[ID("_PVClampVec")] = {{1, 2, 3, 4}, 0};
    std::vector<uint8_t> out((size_t)params.GetValuesSize() + 256, 0xEE);
    uint8_t* end = params.PrepareValues(source, out.data(), out.data(), nullptr, nullptr);
    EXPECT_EQ(out.data() + params.GetValuesSize(), end);
    for (size_t i = (size_t)params.GetValuesSize(); i < out.size(); ++i)
        ASSERT_EQ(0xEE, out[i]) << i;
    int32_t count = 0;
    // The sort order of the two names is not assumed: the matrix starts at 0 if it comes first,
    // otherwise after the vector's 16 bytes.
    std::memcpy(&count, out.data() + (params.GetValueParams()[0].nameID == ID("_PVClampMat") ? 0 : 16), 4);
    EXPECT_EQ(16, count);
}

// Insert keeps the IDs in signed order and reports whether the ID was new: 9, -3 and 4 end up as
// -3, 4, 9, and the second 9 changes nothing.
TEST(UsedPropertyNameSet, InsertReportsNewIDsAndKeepsOrder)
{
    UsedPropertyNameSet set;
    EXPECT_TRUE(set.Insert(9));
    EXPECT_TRUE(set.Insert(-3));
    EXPECT_TRUE(set.Insert(4));
    EXPECT_FALSE(set.Insert(9));
    ASSERT_EQ(3u, set.size());
    EXPECT_EQ(-3, set[0]);
    EXPECT_EQ(4, set[1]);
    EXPECT_EQ(9, set[2]);
    EXPECT_TRUE(set.Contains(4));
    EXPECT_FALSE(set.Contains(5));
}
