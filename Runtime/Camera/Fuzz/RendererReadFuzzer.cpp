// Renderer and scene-settings bytes through their read transfers, then what walks what was read:
// subset lookups, the scene update, the occlusion rebuild over a kit whose tome names arbitrary
// object user IDs, a write and a second read of the written bytes. The first byte picks the class.

#include <cstdarg>
#include <cstdint>
#include <new>
#include <vector>

#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/SceneSettings.h"
#include "Runtime/Camera/Tests/RendererTestSupport.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

struct OcclusionTome
{
    std::vector<unsigned char> bytes;
};
struct OcclusionQuery
{
    int unused = 0;
};

namespace
{
int Silence(int, const char*, va_list)
{
    return 0;
}

// Every byte of a tome is one object whose user ID is the byte less 8: negative, in range and
// past the object array alike. A first byte of 0xFF reports an older format.
class FuzzOcclusionKit : public OcclusionKit
{
public:
    OcclusionTome* LoadTome(const void* data, size_t byteCount) override
    {
        auto* tome = new OcclusionTome;
        tome->bytes.assign((const unsigned char*)data, (const unsigned char*)data + byteCount);
        return tome;
    }
    int GetTomeStatus(const OcclusionTome* tome) const override { return !tome->bytes.empty() && tome->bytes[0] == 0xFF; }
    size_t GetTomeByteSize(const OcclusionTome* tome) const override { return tome->bytes.size(); }
    const void* GetTomeBytes(const OcclusionTome* tome) const override { return tome->bytes.data(); }
    void ReleaseTome(OcclusionTome* tome) override { delete tome; }
    int GetObjectCount(const OcclusionTome* tome) const override { return (int)tome->bytes.size(); }
    int GetObjectUserID(const OcclusionTome* tome, int i) const override { return (int)tome->bytes[(size_t)i] - 8; }
    int GetGateCount(const OcclusionTome*) const override { return 0; }
    int GetGateUserID(const OcclusionTome*, int) const override { return 0; }
    OcclusionQuery* CreateQuery(void* memory, size_t, const OcclusionTome*) override { return new (memory) OcclusionQuery; }
    void DestroyQuery(OcclusionQuery* query) override { query->~OcclusionQuery(); }
    void SetGateStates(OcclusionQuery*, const uint32_t*) override {}
    void SetAuxiliary(OcclusionQuery*, void*) override {}
    int QueryPortalVisibility(OcclusionQuery*, int, OcclusionVisibility&, const OcclusionCamera&, int, float, int, int,
                              int) override
    {
        return kQueryFailed;
    }
    bool IsBoxVisible(const OcclusionVisibility&, const float[3], const float[3]) override { return true; }
    int QueryDirectionalShadowCasters(OcclusionQuery*, void*, const OcclusionTome*, const OcclusionVisibility&,
                                      const float[3], const float (*)[6], int, OcclusionObjectList& statics,
                                      int32_t*) override
    {
        statics.size = 0;
        return 0;
    }
    const char* GetDescription() const override { return "fuzz occlusion kit"; }
};

// Renderer bytes are read without the component's game-object reference: a reference the bytes
// could aim at any live game object is the object loader's business, not these classes'.
bool Read(Object& object, const UInt8* data, size_t size, UInt32 flags)
{
    dynamic_array<UInt8> bytes;
    bytes.assign(data, data + size);
    MemoryCacheReader reader(bytes);
    BinaryReadTransfer transfer(flags);
    transfer.GetStream().Init(reader, 0, size);
    object.SerializeRead(transfer);
    transfer.GetStream().End();
    return !transfer.HasFailed();
}

dynamic_array<UInt8> Write(Object& object, UInt32 flags)
{
    dynamic_array<UInt8> bytes;
    MemoryCacheWriter writer(bytes);
    BinaryWriteTransfer transfer(flags);
    transfer.GetStream().Init(writer);
    object.SerializeWrite(transfer);
    transfer.GetStream().Finish();
    return bytes;
}

void FuzzRenderer(const UInt8* data, size_t size)
{
    Corva::GameObject& gameObject = RendererTesting::MakeGameObject("fuzz");
    RendererTesting::TestRenderer& renderer = RendererTesting::AddTestRenderer(gameObject);
    if (Read(renderer, data, size, kTransferInMemoryCopy))
    {
        for (int i = 0; i < renderer.GetMaterialCount(); ++i)
            renderer.GetSubsetIndex(i);
        renderer.OnAfterLoad(0);
        UpdateRendererList();
        renderer.CheckConsistency();
        dynamic_array<UInt8> written = Write(renderer, kTransferInMemoryCopy);
        Read(renderer, written.data(), written.size(), kTransferInMemoryCopy);
    }
    RendererTesting::DestroyGameObject(gameObject);
    UpdateRendererList();
}

void FuzzSceneSettings(const UInt8* data, size_t size)
{
    // Two renderers in the scene for the tome's objects to name.
    Corva::GameObject& a = RendererTesting::MakeGameObject("a");
    Corva::GameObject& b = RendererTesting::MakeGameObject("b");
    RendererTesting::TestRenderer& ra = RendererTesting::AddTestRenderer(a);
    RendererTesting::AddTestRenderer(b);
    UpdateRendererList();
    auto* settings =
        static_cast<SceneSettings*>(Object::Produce(SceneSettings::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (Read(*settings, data, size, 0))
    {
        SetGlobalManager(kSceneSettingsSlot, settings);
        settings->OnAfterLoad(0);
        GetCullingScene().RebuildIfNeeded();
        ra.SetEnabled(false);
        dynamic_array<UInt8> written = Write(*settings, 0);
        Read(*settings, written.data(), written.size(), 0);
        GetCullingScene().RebuildIfNeeded();
    }
    SetGlobalManager(kSceneSettingsSlot, nullptr);
    DestroySingleObject(settings);
    RendererTesting::DestroyGameObject(a);
    RendererTesting::DestroyGameObject(b);
    GetCullingScene().RebuildIfNeeded();
    UpdateRendererList();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static FuzzOcclusionKit kit;
    static const bool initialized = [] {
        SetConsoleOutputHook(Silence);
        RendererTesting::EnsureRendererEngine();
        SetOcclusionKit(&kit);
        return true;
    }();
    (void)initialized;
    if (size == 0)
        return 0;
    if (data[0] & 1)
        FuzzSceneSettings(data + 1, size - 1);
    else
        FuzzRenderer(data + 1, size - 1);
    return 0;
}
