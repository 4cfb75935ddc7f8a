#pragma once
// What later subsystems supply to the device: render-plugin events, the graphics-resource
// reload steps and the CPU skinning record. Nothing installed means nothing to do.

#include <cstdint>

// The render plugins' event callbacks.
class RenderPluginEvents
{
public:
    virtual ~RenderPluginEvents() = default;
    virtual int GetEventCallbackCount() const = 0;
    virtual void InvokeEventCallback(int index, int eventID) = 0;
};
void SetRenderPluginEvents(RenderPluginEvents* events);
RenderPluginEvents* GetRenderPluginEvents();

// The three steps of reloading graphics resources after the context lost them; any may be null.
struct GraphicsReloadSteps
{
    // Bit 2: unload and upload again every texture.
    void (*reloadTextures)() = nullptr;
    // Bit 1: every shader re-parses its compiled form, every material rebuilds its properties.
    void (*reloadShadersAndMaterials)() = nullptr;
    // Bit 0: release every render texture.
    void (*releaseRenderTextures)() = nullptr;
};
void SetGraphicsReloadSteps(const GraphicsReloadSteps& steps);
const GraphicsReloadSteps& GetGraphicsReloadSteps();
void ReloadGraphicsResources(int bits);

class GfxDevice;
// What the layers above keep for the process but make through a device (the engine's own shaders
// with their programs and render-state objects): released when a GL device goes, while its context
// is still current, and made again once the next device is stored. Either may be null.
struct GfxDeviceResourceSteps
{
    void (*releaseDeviceResources)() = nullptr;
    void (*rebuildDeviceResources)() = nullptr;
};
void SetGfxDeviceResourceSteps(const GfxDeviceResourceSteps& steps);
// Called by a GL device as its destruction starts: the device stops being the current one, the
// release step runs and the rebuild step waits for the next device SetGfxDevice stores.
void NotifyGfxDeviceDestroyed(GfxDevice& device);
// Runs the waiting rebuild step once a device is current again (SetGfxDevice calls it).
void RebuildGfxDeviceResourcesIfPending();

class Matrix4x4f;
class GPUSkinningInfo;
struct BlendShapeData;

// A CPU skinning job: the meshes subsystem fills it; the device runs skin on a worker with
// outVertices pointing into the mapped vertex buffer, then calls FreeBuffer. The fields after
// userData describe one renderer's deformation as the skinned-mesh renderer prepares it.
struct SkinMeshInfo
{
    void (*skin)(SkinMeshInfo& info) = nullptr;
    void (*freeBuffer)(SkinMeshInfo& info) = nullptr;
    void* outVertices = nullptr;
    void* scratch = nullptr;
    void* userData = nullptr;

    // 1, 2 or 4; influences hold 4, 16 or 32 bytes a vertex accordingly.
    int bonesPerVertex = 0;
    const void* influences = nullptr;
    int boneCount = 0;
    const void* inVertices = nullptr;
    int inStride = 0;
    int outStride = 0;
    int normalOffset = 0;
    int tangentOffset = 0;
    bool skinNormals = false;
    bool skinTangents = false;
    int vertexCount = 0;
    // Inside scratch: boneCount matrices, then blendShapeCount weights.
    Matrix4x4f* boneMatrices = nullptr;
    float* blendWeights = nullptr;
    int blendShapeCount = 0;
    const BlendShapeData* blendShapes = nullptr;
    bool onGPU = false;
    GPUSkinningInfo* gpuInfo = nullptr;

    void FreeBuffer()
    {
        if (freeBuffer)
            freeBuffer(*this);
    }
};

// One 16-byte property entry of a material property block.
struct MaterialPropertyEntry
{
    uint32_t words[4];
};
static_assert(sizeof(MaterialPropertyEntry) == 16, "property entries are 16 bytes");
