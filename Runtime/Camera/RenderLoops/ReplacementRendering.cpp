/*
 * Draws visible objects with a substitute shader, picking its subshader by matching a tag value
 * against each material's own shader. Both entry points, one taking cull nodes and the other a
 * render loop's list, fix the current camera's view matrix first, turn their input into a
 * temporary list of entries, and have that list sorted and drawn with the same matrix. Entries
 * hold bare pointers to nodes, materials and the shader, so the input must stay in place until
 * drawing ends. The camera depth textures are filled through the list path, with target and
 * viewport put back after each texture.
 */
#include "Runtime/Camera/RenderLoops/ReplacementRendering.h"

#include "Runtime/Camera/BaseRenderer.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/CullResults.h"
#include "Runtime/Camera/CustomPropertiesRestore.h"
#include "Runtime/Camera/RenderLoops/RenderLoopSort.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/RenderManagerCamera.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTextureFormat.h"
#include "Runtime/Shaders/Lumacrest/RuntimeShader.h"
#include "Runtime/Shaders/Lumacrest/ShaderTags.h"
#include "Runtime/Shaders/Lumacrest/SubShader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"

namespace
{
// The current camera's view matrix; the device's own without a current camera.
Matrix4x4f CurrentViewMatrix()
{
    Matrix4x4f view;
    RenderManager* manager = GetRenderManagerPtr();
    if (RenderManagerCamera* camera = manager ? manager->GetCurrentCamera() : nullptr)
        camera->GetWorldToCameraMatrix(view);
    else
        GetGfxDevice().GetViewMatrix(view.m_Data);
    return view;
}

// An empty name gives -1, which is never looked up: callers derive noTag from the same name, and
// that skips the tag search.
int TagIDOf(const std::string& tagName) { return tagName.empty() ? -1 : Lumacrest::GetShaderTagID(tagName.c_str()); }

void AddNodeMaterials(ReplacementEntries& entries, Shader& replacementShader, bool noTag, int tagID, VisibleNode& node,
                      float distance)
{
    BaseRenderer& renderer = *node.renderer;
    const int count = renderer.GetMaterialCount();
    // One entry per material slot; the slot index goes along because drawing later turns it into
    // the subset to render.
    for (int i = 0; i < count; ++i)
        AddReplacementEntry(entries, renderer.GetMaterial(i), replacementShader, noTag, tagID, node, i,
                            renderer.GetSortingKey(), distance);
}

// The shader when it is there and runs here.
Shader* FindSupportedShader(const char* name)
{
    ScriptMapper* mapper = GetScriptMapperIfExists();
    Shader* shader = mapper ? mapper->FindShader(name) : nullptr;
    return shader != nullptr && shader->IsSupported() ? shader : nullptr;
}
} // namespace

void AddReplacementEntry(ReplacementEntries& entries, Corva::Material* material, Shader& replacementShader, bool noTag,
                         int tagID, VisibleNode& node, int materialIndex, uint32_t sortingKey, float distance)
{
    if (material == nullptr)
        material = Corva::Material::GetDefaultMaterial();
    // Without a default material either, the slot is left out of the list.
    if (material == nullptr)
        return;
    int subShader = 0;
    if (!noTag)
    {
        Shader* own = material->GetShader();
        const Lumacrest::RuntimeShader* runtime = own ? own->GetRuntimeShader() : nullptr;
        // No shader or no runtime shader counts as a missing tag, so the material is dropped just
        // like one whose shader lacks it.
        const int value = runtime ? runtime->GetTag(tagID, true) : -1;
        if (value < 0)
            return;
        subShader = replacementShader.FindSubShaderWithTag(tagID, value);
        if (subShader < 0)
            return;
    }
    entries.push_back(
        ReplacementEntry{distance, subShader, material, &node, &replacementShader, materialIndex, sortingKey});
}

void RenderReplacementEntries(const Matrix4x4f& viewMatrix, ReplacementEntries& entries)
{
    SortReplacementEntries(entries.begin(), entries.end());
    GfxDevice& device = GetGfxDevice();
    device.SetViewMatrix(viewMatrix.m_Data);
    for (ReplacementEntry& entry : entries)
    {
        device.SetInverseScale(1.0f);
        const Lumacrest::RuntimeShader* runtime = entry.shader->GetRuntimeShader();
        // With an empty tag name index 0 was taken unchecked; a shader with no subshaders gives 0
        // >= 0 and is skipped here.
        if (runtime == nullptr || entry.subShaderIndex >= runtime->GetSubShaderCount())
            continue;
        BaseRenderer& renderer = *entry.node->renderer;
        // Declared outside the pass loop, so it lives until the last pass of this entry is drawn.
        CustomPropertiesRestore restore;
        renderer.ApplyCustomProperties(*entry.material, entry.shader, entry.subShaderIndex, restore);
        const int passCount = runtime->GetSubShader(entry.subShaderIndex).GetPassCount();
        for (int pass = 0; pass < passCount; ++pass)
        {
            const ShaderChannelBindings* channels =
                entry.material->SetPassWithShader(entry.shader, pass, entry.subShaderIndex);
            // A pass that cannot be set drops out alone; the later passes still draw.
            if (channels == nullptr)
                continue;
            SetupObjectMatrix(entry.node->worldMatrix, entry.node->transformType);
            renderer.Render(renderer.GetSubsetIndex(entry.materialIndex), *channels);
        }
    }
}

void RenderNodesWithReplacementShader(dynamic_array<VisibleNode>& nodes, Shader& replacementShader,
                                      const std::string& tagName)
{
    const Matrix4x4f view = CurrentViewMatrix();
    const bool noTag = tagName.empty();
    const int tagID = TagIDOf(tagName);
    ReplacementEntries entries(kMemTempAlloc);
    entries.reserve(nodes.size() / 4);
    for (VisibleNode& node : nodes)
    {
        if (node.renderer == nullptr)
            continue;
        const Vector3f& c = node.worldBounds.GetCenter();
        // Third row of the column-major view matrix times the centre, negative in front of the
        // camera. With the row (0, 0, -1, 0) and a centre at z = 4 the result is -4, which is
        // nearer than -100.
        const float z = view.m_Data[2] * c.x + view.m_Data[6] * c.y + view.m_Data[10] * c.z + view.m_Data[14];
        AddNodeMaterials(entries, replacementShader, noTag, tagID, node, z);
    }
    RenderReplacementEntries(view, entries);
}

void RenderObjectsWithReplacementShader(RenderObjectDataContainer& objects, Shader& replacementShader,
                                        const std::string& tagName)
{
    const Matrix4x4f view = CurrentViewMatrix();
    const bool noTag = tagName.empty();
    const int tagID = TagIDOf(tagName);
    ReplacementEntries entries(kMemTempAlloc);
    entries.reserve(objects.size() / 4);
    for (RenderObjectData& object : objects)
    {
        if (object.visibleNode == nullptr || object.visibleNode->renderer == nullptr)
            continue;
        // The object's own shader and subShaderIndex are not used; its material, slot, sorting key
        // and distance go on.
        AddReplacementEntry(entries, object.material, replacementShader, noTag, tagID, *object.visibleNode,
                            object.materialIndex, object.sortingKey, object.distance);
    }
    RenderReplacementEntries(view, entries);
}

namespace
{
// What the depth passes change and the camera's own target set-up would put back.
struct TargetRestore
{
    // Read as the object is built, so a TargetRestore must be declared before the pass binds its
    // own target.
    RenderTexture* active = RenderTexture::GetActive();
    int viewport[4];
    TargetRestore() { GetGfxDevice().GetViewport(viewport); }
    ~TargetRestore()
    {
        // The viewport goes last, so the saved one stands whatever activating the target does to
        // it.
        RenderTexture::SetActive(active);
        GetGfxDevice().SetViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    }
};
} // namespace

void RenderLoop::RenderCameraDepthTextures(Camera& camera, RenderTexture* depthTexture,
                                           RenderTexture* depthNormalsTexture, RenderObjectDataContainer& objects,
                                           bool depthHasOwnDepth, bool opaque, bool)
{
    // Without a depth texture neither texture is drawn, even when a depth-normals one is given.
    if (depthTexture == nullptr || objects.empty())
        return;
    const UInt32 mode = camera.GetDepthTextureMode();
    GfxDevice& device = GetGfxDevice();
    // Bit 0 of the mode asks for depth and bit 1 for depth with normals, so 3 asks for both. The
    // opaque flag holds back the first only.
    if (GetGraphicsCaps().IsRenderTextureFormatSupported(kRTFormatDepth) && !opaque && (mode & 1) != 0)
    {
        if (Shader* shader = FindSupportedShader("Hidden/Camera-DepthTexture"))
        {
            TargetRestore restore;
            if (depthHasOwnDepth)
                RenderTexture::SetActive(depthTexture);
            else
            {
                RenderSurfaceHandle color = depthTexture->GetColorSurface();
                // The texture supplies just the colour here, so it is paired with the depth
                // surface active at this point, which has to be read before the targets change.
                RenderSurfaceHandle depth = device.GetActiveRenderDepthSurface();
                RenderTexture::SetActiveSurfaces(1, &color, depth, depthTexture, 0, -1, 0);
            }
            // A material whose shader says RenderType=Opaque is drawn by the replacement subshader
            // with that value; one without the tag leaves no depth.
            RenderObjectsWithReplacementShader(objects, *shader, "RenderType");
        }
    }
    if (depthNormalsTexture != nullptr && (mode & 2) != 0)
    {
        if (Shader* shader = FindSupportedShader("Hidden/Camera-DepthNormalTexture"))
        {
            TargetRestore restore;
            RenderSurfaceHandle color = depthNormalsTexture->GetColorSurface();
            RenderSurfaceHandle depth = device.GetActiveRenderDepthSurface();
            RenderTexture::SetActiveSurfaces(1, &color, depth, depthNormalsTexture, 0, -1, 0);
            RenderObjectsWithReplacementShader(objects, *shader, "RenderType");
        }
    }
}
