// Writes the seeds of RendererReadFuzzer into a folder: a renderer with materials, subsets and
// anchors, and scene settings with occlusion bytes, objects and portals, each after its class byte.

#include <cstdio>
#include <string>
#include <vector>

#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Tests/RendererTestSupport.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
bool WriteSeed(const std::string& path, UInt8 classByte, const std::vector<UInt8>& bytes)
{
    FILE* file = fopen(path.c_str(), "wb");
    if (!file)
        return false;
    fwrite(&classByte, 1, 1, file);
    fwrite(bytes.data(), 1, bytes.size(), file);
    return fclose(file) == 0;
}

void Append(std::vector<UInt8>& out, UInt32 value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(UInt8(value >> (8 * i)));
}
}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2)
    {
        fprintf(stderr, "usage: RendererFuzzSeeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    Corva::GameObject& gameObject = RendererTesting::MakeGameObject("seed");
    RendererTesting::TestRenderer& renderer = RendererTesting::AddTestRenderer(gameObject);
    renderer.SetMaterialCount(3);
    renderer.SetSubsetIndex(1, 4);
    renderer.SetSortingOrder(-1);
    renderer.SetUseLightProbes(true);
    dynamic_array<UInt8> written;
    {
        MemoryCacheWriter writer(written);
        // As the fuzzer reads it: without the component's game-object reference.
        BinaryWriteTransfer transfer(kTransferInMemoryCopy);
        transfer.GetStream().Init(writer);
        renderer.SerializeWrite(transfer);
        transfer.GetStream().Finish();
    }
    bool ok = WriteSeed(folder + "/renderer.bin", 0, std::vector<UInt8>(written.begin(), written.end()));

    // Scene settings: five occlusion bytes (objects with user IDs -8 + byte), two objects, one portal.
    std::vector<UInt8> settings;
    Append(settings, 5);
    for (UInt8 b : {8, 9, 10, 30, 2})
        settings.push_back(b);
    settings.resize(12, 0);
    Append(settings, 2);
    for (int i = 0; i < 4; ++i)
        Append(settings, 0);
    Append(settings, 1);
    Append(settings, 0);
    Append(settings, 0);
    ok = WriteSeed(folder + "/scenesettings.bin", 1, settings) && ok;
    std::vector<UInt8> empty;
    Append(empty, 0);
    Append(empty, 0);
    Append(empty, 0);
    ok = WriteSeed(folder + "/scenesettings-empty.bin", 1, empty) && ok;
    return ok ? 0 : 1;
}
