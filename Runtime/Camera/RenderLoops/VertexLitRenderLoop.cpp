// The vertex-lit loop over one list: per entry the vertex-lit subshader, a list of at most eight
// vertex lights and the passes to draw; the (object, pass) pairs sorted; then one pass drawing
// them with the device's fixed lights and the lightmap, equal consecutive states batched.

#include "Runtime/Camera/RenderLoops/VertexLitRenderLoop.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightSelection.h"
#include "Runtime/Camera/Lighting/LightShaderSetup.h"
#include "Runtime/Camera/Lighting/LightmapSetup.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/RenderLoops/ForwardRenderLoop.h"
#include "Runtime/Camera/RenderLoops/VertexLitDrawState.h"
#include "Runtime/Camera/RenderLoops/VertexLitPassFilter.h"
#include "Runtime/Camera/RenderLoops/VertexLitSort.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Camera/Renderers/SpriteBatch.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/GfxDevice/Batching/BatchRenderer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/LightmapSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/Pass.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// Indices of GetPathSubShader.
constexpr int kPathIndexVertexLit = 0;
constexpr int kPathIndexVertexLitLightmapped = 1;
// Sizes the first reservation of the light buffer and is no limit per entry: 100 entries reserve
// 1600 bytes.
constexpr size_t kLightListBytesPerEntry = 16;
constexpr uint32_t kSoftVegetationOption = 1;

struct VertexLitSettings
{
    uint32_t supportedOptions = 0;
    bool preferRGBM = false;
};

// Reads the settings once per prepared list, so all its entries are filtered alike. Without
// quality settings a default QualitySetting decides about soft vegetation.
VertexLitSettings ReadSettings()
{
    VertexLitSettings settings;
    const QualitySettings* quality = GetQualitySettingsPtr();
    const QualitySetting level = quality != nullptr ? quality->GetCurrent() : QualitySetting();
    settings.supportedOptions = level.softVegetation ? kSoftVegetationOption : 0u;
    // The device reports no RGBM lightmap support, so the RGBM passes are never preferred.
    const bool hasRGBMLightmaps = false;
    settings.preferRGBM = GetGraphicsCaps().shaderCapsLevel >= 30 && hasRGBMLightmaps;
    return settings;
}

// The light mode sits in the high 16 bits of the word and the required options in the low 16:
// 0x00030001 gives mode 3 and options 1.
int PassLightMode(const Lumacrest::Pass& pass)
{
    return (int)(pass.GetLightModeWord() >> 16);
}

uint32_t PassRequiredOptions(const Lumacrest::Pass& pass)
{
    return pass.GetLightModeWord() & 0xFFFFu;
}

// The offset must come from a record that was given a light list, not the default -1. The
// reference points into the buffer, so it holds only while lightLists does not grow.
const VertexLitLights& ListAt(const VertexLitContext& context, int32_t offset)
{
    return *reinterpret_cast<const VertexLitLights*>(context.lightLists.data() + offset);
}
} // namespace

VertexLitContext::VertexLitContext(RenderLoop& owner, RenderObjectDataContainer& list)
    : loop(&owner), objects(&list), records(kMemTempAlloc), lightLists(kMemTempAlloc), passes(kMemTempAlloc)
{
}

bool IsVertexLitLightmapped(const LightmapSettings* settings, int lightmapIndex)
{
    // The IDs are stored three per lightmap set, so index 2 reads ID 6. The range tests have to
    // come before that read.
    return settings != nullptr && lightmapIndex >= 0 && lightmapIndex < settings->GetLightmapTextureCount() &&
           settings->GetLightmapTextureIDs()[lightmapIndex * 3].m_ID != 0;
}

// Walks the list once, filling one record per entry and adding pass entries for the passes that
// ShouldRenderVertexLitPass accepts, then sorts those. An entry skipped by a continue adds no pass
// entry, so the drawing pass never reaches its record.
void PrepareVertexLitContext(VertexLitContext& context, ActiveLights& lights, bool opaque)
{
    const VertexLitSettings settings = ReadSettings();
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    RenderObjectDataContainer& objects = *context.objects;
    const int count = (int)objects.size();
    // Records are parallel to the object list and start with offset and subshader at -1, which is
    // what a skipped entry keeps.
    context.records.resize_initialized(count, VertexLitObjectRecord());
    context.lightLists.reserve((size_t)count * kLightListBytesPerEntry);
    context.passes.reserve((size_t)count);
    dynamic_array<int32_t> lightIndices(kMemTempAlloc);
    for (int i = 0; i < count; ++i)
    {
        const RenderObjectData& data = objects[i];
        VertexLitObjectRecord& record = context.records[i];
        const VisibleNode* node = data.visibleNode;
        if (node == nullptr || node->renderer == nullptr)
            continue;
        record.invScale = node->invScale;
        record.lodFade = node->lodFade;
        const Lumacrest::RuntimeShader* runtime = data.shader != nullptr ? data.shader->GetRuntimeShader() : nullptr;
        if (runtime == nullptr || data.material == nullptr)
            continue;
        const bool lightmapped = IsVertexLitLightmapped(lightmapSettings, data.lightmapIndex);
        int subShaderIndex = data.subShaderIndex;
        // An index other than -1 was chosen beforehand and is kept; only -1 asks the shader for
        // its vertex-lit subshader. The range test below covers both sources.
        if (subShaderIndex == -1)
            subShaderIndex = runtime->GetPathSubShader(lightmapped ? kPathIndexVertexLitLightmapped : kPathIndexVertexLit);
        if (subShaderIndex < 0 || subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        const Lumacrest::SubShader& subShader = runtime->GetSubShader(subShaderIndex);

        // The index array is shared by all entries to reuse its memory, so it is emptied before
        // each one.
        lightIndices.resize_uninitialized(0);
        GetForwardNodeLightIndices(*context.loop, lights, *node, lightmapped, false, lightIndices);
        LightSelectObject object;
        object.worldBounds = node->worldBounds;
        object.localBounds = node->localBounds;
        // Turns the inverse scale back into a scale: 0.5 gives 2. A zero inverse falls back to 1
        // instead of dividing by zero.
        object.scale = node->invScale != 0.0f ? 1.0f / node->invScale : 1.0f;
        // The mask keeps the shift within 32 bits; layer 8 gives 0x100.
        object.layerMask = 1u << (node->renderer->GetLayer() & 31);
        // An offset is stored rather than a pointer because later entries append to the same
        // buffer, which may move it.
        record.lightListOffset = (int32_t)SelectVertexLitLights(context.lightLists, lightIndices.data(),
                                                                (int)lightIndices.size(), lights, object);
        record.subShaderIndex = subShaderIndex;

        auto drawn = [&](const Lumacrest::Pass& pass) {
            return ShouldRenderVertexLitPass(settings.supportedOptions, PassRequiredOptions(pass), PassLightMode(pass),
                                             lightmapped, settings.preferRGBM);
        };
        const int passCount = subShader.GetPassCount();
        int drawnCount = 0;
        // Counts before adding anything, since each pass word must already tell whether the object
        // has several drawn passes. The count stops at two because more makes no difference.
        for (int j = 0; j < passCount && drawnCount < 2; ++j)
            if (drawn(*subShader.GetPass(j)))
                ++drawnCount;
        bool first = true;
        for (int j = 0; j < passCount; ++j)
        {
            if (!drawn(*subShader.GetPass(j)))
                continue;
            // With passes 0 and 2 drawn, the words are 0x30000 (first, many, index 0) and 0x20002
            // (many, index 2).
            context.passes.push_back(VertexLitPassEntry{i, MakeVertexLitPassWord(j, first, drawnCount >= 2)});
            first = false;
        }
    }

    SortVertexLitPassEntries(context.passes, objects.data(), opaque);
}

void RenderLoop::RenderVertexLit(RenderLoop& loop, RenderObjectDataContainer& objects, bool opaque,
                                 ActiveLights& lights, bool linear, bool clearCamera)
{
    // Context and batch live on this stack frame, so the batch pointer set below is good only for
    // the pass that runs here.
    VertexLitContext context(loop, objects);
    PrepareVertexLitContext(context, lights, opaque);
    const RenderTexture* target = loop.camera != nullptr ? loop.camera->GetTargetTexture() : nullptr;
    // Conversion on write needs linear rendering and, when the camera draws into a texture, one
    // that is marked for sRGB.
    const bool sRGBWrite = linear && (target == nullptr || target->GetSRGBReadWrite());
    BatchRenderer batch(SceneBatchRoutines());
    context.batch = &batch;
    RenderVertexLitPass(context, sRGBWrite, clearCamera);
}

void RenderVertexLitPass(VertexLitContext& context, bool sRGBWrite, bool clearCamera)
{
    RenderLoop& loop = *context.loop;
    const RenderObjectDataContainer& objects = *context.objects;
    BatchRenderer& batch = *context.batch;
    GfxDevice& device = GetGfxDevice();

    device.SetViewMatrix(loop.worldToCamera.m_Data);
    // Has no light list, so the first entry always counts as a new state and sets up lights,
    // lightmaps and channels.
    VertexLitDrawState previous;
    device.SetSRGBWrite(sRGBWrite);
    if (clearCamera && loop.camera != nullptr)
        loop.camera->ClearCamera(false);

    RenderSettings* renderSettings = GetRenderSettings();
    const LightmapSettings* lightmapSettings = GetLightmapSettings();
    Matrix4x4f identity;
    identity.SetIdentity();
    const ShaderChannelBindings* channels = nullptr;
    CustomPropertiesRestore restore;
    int lastQueue = loop.queueRangeStart;

    for (const VertexLitPassEntry& entry : context.passes)
    {
        const RenderObjectData& data = objects[entry.objectIndex];
        const VertexLitObjectRecord& record = context.records[entry.objectIndex];
        // Custom renderables run when the queue rises, before the first entry of the new queue.
        // The flush draws what is already queued ahead of them. From a start of 0, entries with
        // queues 5, 5 and 9 invoke them with 5 and then with 9.
        if (data.queue > lastQueue)
        {
            batch.Flush();
            InvokeRenderables(loop, data.queue);
            lastQueue = data.queue;
        }
        const VisibleNode& node = *data.visibleNode;
        BaseRenderer& renderer = *node.renderer;
        const int passIndex = GetVertexLitPassIndex(entry.passWord);
        const bool staticallyBatched = data.staticBatchIndex != 0;

        VertexLitDrawState state;
        state.rendererType = renderer.GetRendererType();
        state.transformType = node.transformType;
        state.invScale = record.invScale;
        state.lodFade = record.lodFade;
        state.material = data.material;
        state.shader = data.shader;
        state.subShaderIndex = record.subShaderIndex;
        state.passIndex = passIndex;
        // The buffer is complete by now, so the pointer stays valid for this whole pass, also when
        // kept in previous.
        state.lights = &ListAt(context, record.lightListOffset);
        state.lightmapIndex = data.lightmapIndex;
        // Statically batched entries use scale 1 and offset 0, so the tiling of their individual
        // renderers does not split a batch.
        state.lightmapST = staticallyBatched ? Vector4f(1, 1, 0, 0) : renderer.GetLightmapTilingOffset();
        state.customPropertiesHash = renderer.GetCachedCustomPropertiesHash();

        // An object with several drawn passes starts a new batch for each of them unless it is
        // statically batched; all others do so only when the key changes.
        const bool newState =
            (!staticallyBatched && (entry.passWord & kVertexLitManyPassesBit) != 0) || !state.Equals(previous);
        if (newState)
        {
            // The queued draws belong to the old state and must go out before anything below
            // changes the device. The key is stored only here, so later entries are compared with
            // the one that began the batch and small scale or fade differences cannot add up.
            batch.Flush();
            previous = state;
        }

        // World matrices are handed over per draw, to the batch or to SetupObjectMatrix, so the
        // device starts from identity.
        device.SetWorldMatrix(identity.m_Data);
        if (renderSettings != nullptr)
            renderSettings->ApplyAmbient();
        SetupObjectScaleAndFade(device, record.lodFade, record.invScale);
        // Runs for every entry, also within a batch, and is paired with the Restore call at the
        // end of the iteration; a continue in between would skip that call.
        renderer.ApplyCustomProperties(*data.material, data.shader, record.subShaderIndex, restore);

        if (newState)
        {
            SetupLightmaps(lightmapSettings, data.lightmapIndex, state.lightmapST, true);
            SetupVertexLitLights(state.lights->count, state.lights->GetLights());
            channels = data.material->SetPassWithShader(data.shader, passIndex, record.subShaderIndex);
        }
        // The channels are kept from the last new state. When setting the pass returned null, this
        // entry and those continuing its state draw nothing.
        if (channels != nullptr)
        {
            if (auto* batchable = dynamic_cast<BatchableRenderer*>(&renderer))
                batch.Add(*batchable, data.subsetIndex, channels, node.worldMatrix, node.transformType);
            else
            {
                // A renderer the batch cannot hold draws at once, after what is queued.
                batch.Flush();
                SetupObjectMatrix(node.worldMatrix, node.transformType);
                renderer.Render(data.subsetIndex, *channels);
            }
        }
        restore.Restore();
    }

    // The last batch is still queued here and must be drawn before sRGB writing is switched off.
    batch.Flush();
    device.SetSRGBWrite(false);
    device.SetViewMatrix(loop.worldToCamera.m_Data);
    // The range end is exclusive, so the last queue is one below it. This call is made for an
    // empty list too.
    InvokeRenderables(loop, loop.queueRangeEnd - 1);
}
