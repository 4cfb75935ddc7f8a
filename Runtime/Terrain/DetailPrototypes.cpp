// The run-time side of the detail prototypes: each layer's geometry taken from its prefab's mesh
// or made as a grass quad, and the texture each contributes to the shared atlas.

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/MeshFilter.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Core/Atlas/TexturePacking.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/PackableTexture2D.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainStepRecorder.h"

namespace
{
void ClearGeometry(DetailPrototype& prototype)
{
    prototype.vertices.clear();
    prototype.uvs.clear();
    prototype.colors.clear();
    prototype.triangles.clear();
}

// The prefab's mesh and its one material's main texture; false when any piece is missing.
bool TakeMeshGeometry(DetailPrototype& prototype, Corva::GameObject& prefab, Texture2D*& texture)
{
    auto* renderer = static_cast<Renderer*>(prefab.GetComponentDerivedFrom(Renderer::ClassID));
    auto* filter = static_cast<MeshFilter*>(prefab.GetComponentDerivedFrom(MeshFilter::ClassID));
    // Every refusal in this function comes before the first write to the prototype, so a false
    // return leaves the geometry of an earlier refresh in place and the caller has to clear it.
    // Exactly one material is accepted, since a layer contributes a single texture.
    if (!renderer || renderer->GetMaterialCount() != 1 || !filter)
        return false;
    Corva::Material* material = renderer->GetMaterial(0).Resolve();
    Mesh* mesh = filter->GetSharedMesh().Resolve();
    // A null mesh counts as having no channels. Positions and UVs must be present, while missing
    // colors and normals are filled with defaults further down.
    const UInt32 channels = mesh ? mesh->GetAvailableChannels() : 0;
    if (!material || !mesh || !(channels & (1u << kChannelPosition)) || !(channels & (1u << kChannelUV)))
        return false;
    MeshIndexList triangles(kMemTempAlloc);
    mesh->GetTriangles(triangles);
    if (triangles.empty())
        return false;
    const UInt32 count = mesh->GetVertexCount();
    // The new elements hold no defined values after this kind of resize, so each array sized this
    // way has to be written over its full length.
    prototype.vertices.resize_uninitialized(count);
    mesh->ExtractVertexArray(prototype.vertices.data());
    prototype.colors.resize_uninitialized(count);
    if (channels & (1u << kChannelColor))
        mesh->GetColors32(prototype.colors.data());
    else
        for (ColorRGBA32& c : prototype.colors)
            c = ColorRGBA32(255, 255, 255, 255);
    prototype.normals.resize_uninitialized(count);
    const auto normals = mesh->GetVertexData().MakeStrideIterator<Vector3f>(kChannelNormal);
    for (UInt32 i = 0; i < count; ++i)
        prototype.normals[i] = normals.pointer ? normals[i] : Vector3f(0, 1, 0);
    prototype.uvs.resize_uninitialized(count);
    mesh->ExtractUVArray(0, prototype.uvs.data());
    prototype.triangles.resize_uninitialized(triangles.size());
    for (size_t i = 0; i < triangles.size(); ++i)
        prototype.triangles[i] = (UInt16)triangles[i];
    ShaderPropertyName mainTexture;
    mainTexture.Init("_MainTex");
    Texture* main = material->GetTexture(mainTexture.index);
    // The class check guards the cast, since a main texture can be of another kind, such as a
    // render texture. The layer then keeps its geometry and the result is still true, but the
    // texture is null.
    texture = main && Object::IsDerivedFrom(main->GetClassID(), Texture2D::ClassID) ? static_cast<Texture2D*>(main)
                                                                                  : nullptr;
    return true;
}

// Makes a card one unit wide and one unit high, centred on x = 0 with its base at y = 0, so
// scaling it keeps the foot on the ground.
void MakeGrassQuad(DetailPrototype& prototype)
{
    const Vector3f vertices[4] = {{-0.5f, 0, 0}, {-0.5f, 1, 0}, {0.5f, 1, 0}, {0.5f, 0, 0}};
    // Same order as the vertices: bottom left, top left, top right, bottom right. The two base
    // corners are grey with alpha 0, and the two top corners are white with alpha 255.
    const ColorRGBA32 colors[4] = {{160, 160, 160, 0}, {255, 255, 255, 255}, {255, 255, 255, 255}, {160, 160, 160, 0}};
    const Vector2f uvs[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    const UInt16 triangles[6] = {0, 1, 2, 2, 3, 0};
    prototype.vertices.assign(vertices, vertices + 4);
    prototype.colors.assign(colors, colors + 4);
    prototype.uvs.assign(uvs, uvs + 4);
    prototype.triangles.assign(triangles, triangles + 6);
}
} // namespace

// Rebuilds the geometry from its sources, which also puts the UVs back in source space.
// RemapPrototypeUVs relies on that, because it overwrites them in place.
void DetailDatabase::RefreshPrototypeMeshes(std::vector<Texture2D*>& textures)
{
    // Slot i belongs to prototype i, and null means no texture. The packing sources and the atlas
    // rectangles keep this same indexing.
    textures.assign(m_DetailPrototypes.size(), nullptr);
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        DetailPrototype& prototype = m_DetailPrototypes[i];
        // The flag picks one source and the other stays null. A mesh layer whose prefab doesn't
        // resolve ends up cleared; it does not fall back to the grass quad.
        Corva::GameObject* prefab = prototype.usePrototypeMesh ? prototype.prototype.Resolve() : nullptr;
        Texture2D* quadTexture = prototype.usePrototypeMesh ? nullptr : prototype.prototypeTexture.Resolve();
        if (prefab)
        {
            if (!TakeMeshGeometry(prototype, *prefab, textures[i]))
            {
                ClearGeometry(prototype);
                textures[i] = nullptr;
            }
        }
        else if (quadTexture)
        {
            MakeGrassQuad(prototype);
            textures[i] = quadTexture;
        }
        else
            ClearGeometry(prototype);
    }
}

// Run this once for each refresh: a second pass would scale UVs that are already atlas
// coordinates.
void DetailDatabase::RemapPrototypeUVs(const std::vector<Rectf>& rects)
{
    m_AtlasRects = rects;
    // Layers beyond the end of the given list get a zero rectangle, so the loop can index by
    // prototype.
    m_AtlasRects.resize(m_DetailPrototypes.size(), Rectf(0, 0, 0, 0));
    for (size_t i = 0; i < m_DetailPrototypes.size(); ++i)
    {
        const Rectf& r = m_AtlasRects[i];
        // With a rectangle at (0.5, 0) of width 0.25 and height 0.5, the corner (1, 1) becomes
        // (0.75, 0.5). A zero rectangle sends each UV to (0, 0).
        for (Vector2f& uv : m_DetailPrototypes[i].uvs)
            uv = Vector2f(r.x + r.width * uv.x, r.y + r.height * uv.y);
    }
}

void DetailDatabase::SetupPrototypes()
{
    std::vector<Texture2D*> textures;
    RefreshPrototypeMeshes(textures);
    ValidatePatches();
    // Tested before the registry lookup below, because an atlas from the loading thread gets its
    // instance ID only inside this branch.
    if (m_Atlas && m_AtlasFromLoadingThread)
    {
        m_AtlasFromLoadingThread = false;
        // Packed on the loading thread: registered, set up and uploaded here with its rectangles.
        AssignRuntimeInstanceID(*m_Atlas);
        m_AtlasID = m_Atlas->GetInstanceID();
        m_Atlas->SetHideFlags(13);
        m_Atlas->SetWrapMode(1);
        // RemapPrototypeUVs assigns to m_AtlasRects, so it is given a copy and not a reference to
        // the member it overwrites.
        const std::vector<Rectf> rects = m_AtlasRects;
        RemapPrototypeUVs(rects);
        m_Atlas->OnAfterLoad(0);
        m_PrototypesDirty = false;
        return;
    }
    // The atlas may have been destroyed elsewhere. Looking up the stored ID and comparing pointers
    // detects this without reading through the old pointer.
    if (m_Atlas && FindInstanceID(m_AtlasID) != m_Atlas)
        m_Atlas = nullptr;
    if (!m_Atlas)
    {
        m_Atlas = CreateTexture2D(kMemTexture);
        if (!m_Atlas)
        {
            m_PrototypesDirty = false;
            return;
        }
        m_AtlasID = m_Atlas->GetInstanceID();
        m_Atlas->SetHideFlags(13);
        m_Atlas->InitTexture(2, 2, kTexFormatARGB32, 1, 1);
        m_Atlas->SetWrapMode(1);
    }
    // The atlas reads as linear data when any source does.
    int colorSpace = 0;
    for (Texture2D* texture : textures)
        if (texture && texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
    m_Atlas->SetStoredColorSpaceNoApply(colorSpace);
    std::vector<PackableTexture2D> views;
    // sources keeps pointers into views, so the vector must not reallocate while it is filled.
    // Reserving one slot for each texture guarantees that.
    views.reserve(textures.size());
    std::vector<PackableTexture*> sources(textures.size(), nullptr);
    for (size_t i = 0; i < textures.size(); ++i)
        if (textures[i])
        {
            views.emplace_back(*textures[i]);
            sources[i] = &views.back();
        }
    std::vector<Rectf> rects(textures.size(), Rectf(0, 0, 0, 0));
    PackableTexture2D atlas(*m_Atlas);
    // If packing fails, the rectangles may be partly written, so they are all reset to zero before
    // the UVs are remapped.
    if (!textures.empty() && !PackTextures(atlas, 2048, (int)textures.size(), sources.data(), rects.data(), 0, true,
                                           false))
        rects.assign(textures.size(), Rectf(0, 0, 0, 0));
    RemapPrototypeUVs(rects);
    m_PrototypesDirty = false;
}
