#pragma once
// The sort-order tests of the forward and vertex-lit loops: render objects described by items (sort
// layer and order, queue, lightmap, static batch, material slot, distance, shader and material), the
// pass entries given in other orders than expected, and the sorted order checked against the
// expected one for each case.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Camera/RenderLoops/RenderObjectData.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/Tests/ShaderTestSupport.h"

namespace LoopOrderTesting
{
inline uint32_t SortingKey(int layer, int order)
{
    return (uint32_t)(uint16_t)(int16_t)layer | ((uint32_t)(uint16_t)(int16_t)order << 16);
}

struct Item
{
    int layer = 0, order = 0, queue = 2000, lightmap = 255, staticBatch = 0, materialIndex = 0;
    float distance = 0;
    int shader = -1, material = -1; // index into the test's assets, -1 none
};

struct Pair
{
    int object, pass;
    bool first;
};

template <class Entry>
std::string Describe(const dynamic_array<Entry>& entries, int (*passIndex)(uint32_t))
{
    std::string out;
    for (const Entry& e : entries)
        out += std::to_string(e.objectIndex) + "/" + std::to_string(passIndex(e.passWord)) + " ";
    return out;
}

// A loop's pass-entry sort over render objects made from items, with two shaders and two materials
// for the items to name. Order gives the loop's entry type, its Make(object, pass, first), its
// Sort(entries, objects, opaque) and its PassIndex(word).
template <class Order>
class LoopSortTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        static const bool registered = [] {
            RegisterMaterialClass();
            ShaderTesting::EnsureShaderClassesRegistered();
            return true;
        }();
        (void)registered;
        for (int i = 0; i < 2; ++i)
        {
            shaders[i] = static_cast<Shader*>(::Object::Produce(Shader::ClassID, 0, kMemShader, kCreateAndRegister));
            materials[i] = static_cast<Corva::Material*>(
                ::Object::Produce(Corva::Material::ClassID, 0, kMemBaseObject, kCreateAndRegister));
        }
        // Index 0 holds the lower instance ID of each kind.
        if (shaders[0]->GetInstanceID() > shaders[1]->GetInstanceID())
            std::swap(shaders[0], shaders[1]);
        if (materials[0]->GetInstanceID() > materials[1]->GetInstanceID())
            std::swap(materials[0], materials[1]);
    }
    void TearDown() override
    {
        for (int i = 0; i < 2; ++i)
        {
            DestroySingleObject(shaders[i]);
            DestroySingleObject(materials[i]);
        }
    }

public:
    // Sorts the pairs given in `given` order and returns the final order.
    dynamic_array<typename Order::Entry> Sort(const std::vector<Item>& objects, const std::vector<Pair>& given,
                                              bool opaque)
    {
        list.clear();
        for (const Item& o : objects)
        {
            RenderObjectData data;
            data.sortingKey = SortingKey(o.layer, o.order);
            data.queue = (int16_t)o.queue;
            data.lightmapIndex = (int16_t)o.lightmap;
            data.staticBatchIndex = o.staticBatch;
            data.materialIndex = (int16_t)o.materialIndex;
            data.distance = o.distance;
            data.shader = o.shader >= 0 ? shaders[o.shader] : nullptr;
            data.material = o.material >= 0 ? materials[o.material] : nullptr;
            list.push_back(data);
        }
        dynamic_array<typename Order::Entry> entries(kMemTempAlloc);
        for (const Pair& p : given)
            entries.push_back(Order::Make(p.object, p.pass, p.first));
        Order::Sort(entries, list.data(), opaque);
        return entries;
    }

    Shader* shaders[2] = {};
    Corva::Material* materials[2] = {};
    std::vector<RenderObjectData> list;
};

struct OrderCase
{
    const char* what;
    std::vector<Item> objects;
    // Given in the reverse of the expected order unless a case says otherwise.
    std::vector<Pair> expected;
};

template <class Order>
void RunCases(LoopSortTest<Order>& test, const std::vector<OrderCase>& cases, bool opaque)
{
    for (const OrderCase& c : cases)
    {
        // Every starting order gives the same final order: reversed, and rotated by one.
        std::vector<Pair> reversed(c.expected.rbegin(), c.expected.rend());
        std::vector<Pair> rotated(c.expected.begin() + 1, c.expected.end());
        rotated.push_back(c.expected.front());
        for (const std::vector<Pair>* given : {&reversed, &rotated})
        {
            const dynamic_array<typename Order::Entry> sorted = test.Sort(c.objects, *given, opaque);
            ASSERT_EQ(sorted.size(), c.expected.size()) << c.what;
            for (size_t i = 0; i < sorted.size(); ++i)
            {
                EXPECT_EQ(sorted[i].objectIndex, c.expected[i].object)
                    << c.what << ": " << Describe(sorted, &Order::PassIndex);
                EXPECT_EQ(Order::PassIndex(sorted[i].passWord), c.expected[i].pass)
                    << c.what << ": " << Describe(sorted, &Order::PassIndex);
            }
        }
    }
}

inline Item With(int layer, int order, int queue)
{
    Item o;
    o.layer = layer;
    o.order = order;
    o.queue = queue;
    return o;
}
} // namespace LoopOrderTesting
