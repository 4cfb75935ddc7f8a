// One camera's frame of a terrain's trees: the distances, the cull, the light slots of the tree
// shaders, the billboard draws and the per-tree values that fade, bend and squash the mesh trees.
#include <algorithm>
#include <cmath>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/RenderSettings.h"
#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Camera/MeshIntermediateRenderer.h"
#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/GameObjects/Transform.h"
#include "Runtime/Core/Managers/TimeManager.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/Frustum.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Math/Plane.h"
#include "Runtime/Core/Math/Quaternion.h"
#include "Runtime/Core/Math/Vector4.h"
#include "Runtime/Core/Math/WindSources.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Shaders/ShaderPropertyName.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Shaders/Lumacrest/PropertySheet.h"
#include "Runtime/Shaders/Lumacrest/ShaderSystem.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/ImposterRenderTexture.h"
#include "Runtime/Terrain/TreeDatabase.h"
#include "Runtime/Terrain/TreeMeshIntermediateRenderer.h"
#include "Runtime/Terrain/TreeNode.h"
#include "Runtime/Terrain/TreeRenderer.h"

namespace
{
// Render drives a frame in a fixed order, since each step reads what the one before it left. The
// distances are set first, then the cull fills the mesh tree list, the visible leaf nodes and a
// temporary list of loose billboards. Lights go to the global sheet, the imposter is refreshed,
// and its camera vectors go into one block shared by the billboard draws. Mesh trees are handled
// last: each sub mesh's renderer receives its own copy of a property block, ready for the camera
// to collect. The property indices are looked up once and shared by the methods here.
struct TreePropertyIDs
{
    int lightDirections[4];
    int lightColors[4];
    int bendTree, color, cutoff, scale, squashPlaneNormal, squashAmount, wind, mainTex;
    int cameraRight, cameraUp, cameraFront, cameraPos, distances;

    TreePropertyIDs()
    {
        const char* const directions[4] = {"_TerrainTreeLightDirections0", "_TerrainTreeLightDirections1",
                                           "_TerrainTreeLightDirections2", "_TerrainTreeLightDirections3"};
        const char* const colors[4] = {"_TerrainTreeLightColors0", "_TerrainTreeLightColors1",
                                       "_TerrainTreeLightColors2", "_TerrainTreeLightColors3"};
        // Slot i of both arrays belongs to the same light, so directions and colours can be
        // written with one loop index.
        for (int i = 0; i < 4; ++i)
        {
            lightDirections[i] = ID(directions[i]);
            lightColors[i] = ID(colors[i]);
        }
        bendTree = ID("_TerrainEngineBendTree");
        color = ID("_Color");
        cutoff = ID("_Cutoff");
        scale = ID("_Scale");
        squashPlaneNormal = ID("_SquashPlaneNormal");
        squashAmount = ID("_SquashAmount");
        wind = ID("_Wind");
        mainTex = ID("_MainTex");
        cameraRight = ID("_TreeBillboardCameraRight");
        cameraUp = ID("_TreeBillboardCameraUp");
        cameraFront = ID("_TreeBillboardCameraFront");
        cameraPos = ID("_TreeBillboardCameraPos");
        distances = ID("_TreeBillboardDistances");
    }
    static int ID(const char* name)
    {
        ShaderPropertyName property;
        property.Init(name);
        return property.index;
    }
};

// The table is built on the first call, not at program start, and the same one is returned from
// then on.
const TreePropertyIDs& IDs()
{
    static const TreePropertyIDs ids;
    return ids;
}

// Takes values above 1 as well, because PublishLights multiplies the intensity in before
// converting. The last two branches both give 1 at c = 1, so the curve has no step there; an input
// of 2 becomes about 5.28.
float GammaToLinear(float c)
{
    if (c <= 0.04045f)
        return c / 12.92f;
    if (c < 1.0f)
        return std::pow((c + 0.055f) / 1.055f, 2.4f);
    return std::pow(c, 2.4f);
}

// Counts the engine in as a user of render textures for as long as it lives.
struct InternalRenderTextureUse
{
    InternalRenderTextureUse() { RenderTexture::AdjustInternalUseCount(true); }
    ~InternalRenderTextureUse() { RenderTexture::AdjustInternalUseCount(false); }
};

// Yields null for a null component, or one without a game object. Callers must bring their own
// fallback: PublishLights uses the identity rotation, Render the +z axis.
Transform* TransformOf(Corva::Component* component)
{
    Corva::GameObject* gameObject = component ? component->GetGameObject() : nullptr;
    return gameObject ? gameObject->GetTransform() : nullptr;
}
} // namespace

void TreeRenderer::PublishLights(const dynamic_array<Light*>& lights)
{
    Lumacrest::PropertySheet* sheet = Lumacrest::GetGlobalProperties();
    if (!sheet)
        return;
    const TreePropertyIDs& ids = IDs();
    // Lights past the fourth are ignored, so the order of the list decides which ones reach the
    // tree shaders.
    const int n = (int)std::min<size_t>(4, lights.size());
    const bool linear = GetActiveColorSpace() == kLinearColorSpace;
    for (int i = 0; i < n; ++i)
    {
        Light& light = *lights[(size_t)i];
        Transform* transform = TransformOf(&light);
        const Quaternionf rotation = transform ? transform->GetRotation() : Quaternionf(0, 0, 0, 1);
        const Vector3f direction = RotateVectorByQuat(rotation, Vector3f(0, 0, 1));
        // The light shines along its rotated +z axis; the negated vector points from the tree back
        // towards the light. A light without a transform gives (0, 0, -1).
        sheet->SetVector(ids.lightDirections[i], -direction.x, -direction.y, -direction.z, 0.0f);
        const ColorRGBAf& c = light.GetColor();
        const float intensity = light.GetIntensity();
        float colour[4] = {c.r * intensity, c.g * intensity, c.b * intensity, c.a * intensity};
        // The intensity is already in the colour here, so it goes through the curve too: a channel
        // of 1 at intensity 2 ends near 5.28, not 2. Alpha is left unconverted.
        if (linear)
            for (int k = 0; k < 3; ++k)
                colour[k] = GammaToLinear(colour[k]);
        sheet->SetVector(ids.lightColors[i], colour);
    }
    // The higher slots go dark; their directions stay as the last frame with that many lights left them.
    for (int i = n; i < 4; ++i)
        sheet->SetVector(ids.lightColors[i], 0.0f, 0.0f, 0.0f, 0.0f);
    if (RenderSettings* settings = GetRenderSettings())
        settings->ApplyAmbient();
}

// Must run after SetDistances, whose squared maximum it stores, and after UpdateImposters, so that
// the matrix and parameters are the ones the imposter now holds.
void TreeRenderer::UpdateBillboardCameraProperties(Camera& camera)
{
    if (!m_Imposter || !m_Imposter->IsEnabled())
        return;
    const TreePropertyIDs& ids = IDs();
    const Matrix4x4f& m = m_Imposter->GetCameraMatrix();
    float pitchTerm = 0.0f, squashScale = 1.0f;
    m_Imposter->GetBillboardParams(pitchTerm, squashScale);
    const Vector3f position = camera.GetPosition();
    // Starts from an empty block, so nothing from the previous frame or camera remains in it.
    m_BillboardProperties = ShaderPropertyBlock();
    const float right[4] = {m.m_Data[0], m.m_Data[1], m.m_Data[2], 0.0f};
    // The fourth components carry unrelated scalars: the squash scale rides with the up vector,
    // and the pitch term with the camera position below.
    const float up[4] = {m.m_Data[4], m.m_Data[5], m.m_Data[6], squashScale};
    const float front[4] = {m.m_Data[8], m.m_Data[9], m.m_Data[10], 0.0f};
    const float pos[4] = {position.x, position.y, position.z, pitchTerm};
    const float distances[4] = {m_SqrMaxDistance, 0.0f, 0.0f, 0.0f};
    m_BillboardProperties.AddVector(ids.cameraRight, right);
    m_BillboardProperties.AddVector(ids.cameraUp, up);
    m_BillboardProperties.AddVector(ids.cameraFront, front);
    m_BillboardProperties.AddVector(ids.cameraPos, pos);
    m_BillboardProperties.AddVector(ids.distances, distances);
}

void TreeRenderer::DrawBillboardMesh(Mesh& mesh, Corva::Material* material, int layer, Camera& camera,
                                     ShaderPropertyBlock& block)
{
    // With an identity matrix the billboard vertices get no further placement, so they must
    // already be where they are to be drawn.
    Matrix4x4f identity;
    identity.SetIdentity();
    MeshIntermediateRenderer* renderer =
        AddMeshIntermediateRenderer(identity, &mesh, PPtr<Corva::Material>(material ? material->GetInstanceID() : 0),
                                    layer, true, true, 0, &camera.GetIntermediateRenderers());
    // Every billboard draw of the frame reads the one shared block.
    renderer->SetCustomProperties(&block);
    renderer->GetCustomPropertiesHash();
}

void TreeRenderer::SubmitMeshTreeRenderer(SceneNode& entry, int layer, bool shadows, int lightmapIndex,
                                          const ShaderPropertyBlock& block)
{
    // The cast is unchecked: the entry must hold a tree renderer, as the entries of m_Renderers
    // do.
    auto* renderer = static_cast<TreeMeshIntermediateRenderer*>(entry.renderer);
    renderer->SetLayer(layer);
    renderer->SetCastShadows(shadows);
    renderer->SetReceiveShadows(shadows);
    renderer->SetLightmapIndex(lightmapIndex);
    ShaderPropertyBlock& own = renderer->GetEmbeddedProperties();
    // Render refills its block for the next sub mesh, so the values are copied into the renderer,
    // which then points at its own copy. The copy has to come before the hash is asked for.
    own = block;
    renderer->SetCustomProperties(&own);
    renderer->GetCustomPropertiesHash();
    // The entry carries the layer as well as the renderer, and the two have to agree.
    entry.layer = (UInt32)layer;
}

void TreeRenderer::Render(Camera& camera, const dynamic_array<Light*>& lights, float billboardStart,
                          float treeDistance, float crossFadeLength, int layer)
{
    if (!m_Root || !m_Database)
        return;
    InternalRenderTextureUse use;
    const TreePropertyIDs& ids = IDs();

    // A device that gained or lost render textures gets an imposter made for what it has now.
    if (RenderTexture::IsEnabled() != m_Imposter->WereRenderTexturesAvailable())
    {
        DeleteObjectWithLabel(m_Imposter, kMemTerrain);
        m_Imposter = NewObjectWithLabel<ImposterRenderTexture>(kMemTerrain, *m_Database);
        // Until this call the billboard material still refers to the texture of the imposter just
        // deleted.
        BindImposterTexture();
    }
    // Read only after the possible replacement above, because the new imposter may differ in
    // whether it is enabled.
    const bool imposters = m_Imposter->IsEnabled();
    SetDistances(billboardStart, treeDistance, crossFadeLength, imposters);

    Transform* cameraTransform = TransformOf(&camera);
    const Vector3f cameraPosition = camera.GetPosition();
    const Vector3f forward = cameraTransform ? cameraTransform->TransformDirection(Vector3f(0, 0, 1)) : Vector3f(0, 0, 1);
    Plane planes[6];
    ExtractFrustumPlanes(camera.GetWorldToClipMatrix(), planes);

    // Nodes drawn last frame are marked; those the cull does not reach again lose their meshes.
    dynamic_array<TreeNode*> previous(kMemTempAlloc);
    // A copy is needed because the cull refills m_VisibleNodes. State 1 means visible, -1 waiting
    // for the cull's verdict, 0 without meshes. If A and B were visible and only A is reached
    // again, A returns to 1 and B is still -1 after the cull, so B's meshes go.
    previous.assign(m_VisibleNodes.begin(), m_VisibleNodes.end());
    for (TreeNode* node : previous)
        if (node->state == 1)
            node->state = -1;
    m_VisibleNodes.resize_uninitialized(0);
    m_MeshTrees.resize_uninitialized(0);
    dynamic_array<int32_t> billboards(kMemTempAlloc);
    CullNode(m_Root, planes, billboards, cameraPosition);
    for (TreeNode* node : previous)
        if (node->state == -1)
        {
            // Waiting until after the cull spares nodes that stay visible from having their meshes
            // rebuilt.
            node->DestroyBillboardMesh();
            node->state = 0;
        }

    PublishLights(lights);

    if (imposters)
    {
        // A true result means the material has to be given the imposter's texture again.
        if (m_Imposter->UpdateImposters(camera))
            BindImposterTexture();
    }
    UpdateBillboardCameraProperties(camera);
    for (TreeNode* node : m_VisibleNodes)
        for (Mesh* mesh : node->billboardMeshes)
            DrawBillboardMesh(*mesh, m_BillboardMaterial, layer, camera, m_BillboardProperties);
    // Kept for GetBillboardCount, as the list itself is gone when Render returns. Without
    // imposters the loose trees are not drawn and count as 0.
    m_LooseBillboardCount = imposters ? billboards.size() : 0;
    if (imposters && !billboards.empty())
    {
        // Only the returned number of meshes is drawn, since the array may hold more than this
        // frame uses. With 20,000 loose trees and 16,384 to a mesh, two are needed.
        const size_t meshes = GenerateLooseBillboards(billboards);
        for (size_t i = 0; i < meshes; ++i)
            DrawBillboardMesh(*m_LooseBillboardMeshes[i], m_BillboardMaterial, layer, camera, m_BillboardProperties);
    }

    const TimeManager* time = GetTimeManager();
    const float now = time ? (float)time->GetCurTime() : 0.0f;
    float squashScale = 1.0f;
    if (imposters)
    {
        float pitchTerm = 0.0f;
        m_Imposter->GetBillboardParams(pitchTerm, squashScale);
    }
    dynamic_array<TreeInstance>& instances = m_Database->GetInstances();
    std::vector<TreePrototypeData>& prototypes = m_Database->GetPrototypeData();
    // Compacts the list in place: kept never passes the element being read, so no unread entry is
    // overwritten. The test is strict: with a squared limit of 2500, a tree at 2499 stays and one
    // at 2500 is dropped.
    size_t kept = 0;
    for (int32_t tree : m_MeshTrees)
        if (instances[(size_t)tree].sqrDistance < m_SqrMeshDistance)
            m_MeshTrees[kept++] = tree;
    m_MeshTrees.resize_uninitialized(kept);

    ShaderPropertyBlock block;
    for (int32_t treeIndex : m_MeshTrees)
    {
        const TreeInstance& tree = instances[(size_t)treeIndex];
        // Guards the lookups below against a tree that has no renderer range yet or whose
        // prototype index is out of range.
        if ((size_t)treeIndex >= m_InstanceRenderers.size() || tree.index < 0 ||
            (size_t)tree.index >= prototypes.size())
            continue;
        const InstanceRenderers range = m_InstanceRenderers[(size_t)treeIndex];
        TreePrototypeData& prototype = prototypes[(size_t)tree.index];
        Mesh* mesh = prototype.mesh.Resolve();
        // A first of -1 marks a tree without renderers. Such trees, and those whose mesh does not
        // resolve, get no properties this frame.
        if (range.first == -1 || range.count <= 0 || !mesh)
            continue;
        const float alpha = ComputeTreeAlpha(m_BillboardStart, m_CrossFadeLength, tree.sqrDistance);
        const Vector3f position = GetTreeWorldPosition(treeIndex);
        const Vector3f& e = prototype.bounds.GetExtent();
        // The wind is sampled over a box centred on the tree's position, with the prototype's
        // extents scaled by width in x and z and by height in y.
        const AABB windBox(position, Vector3f(tree.widthScale * e.x, tree.heightScale * e.y, tree.widthScale * e.z));
        const Vector4f wind = ComputeWindAtBounds(windBox);
        const Quaternionf bend = ComputeBendRotation(wind, alpha, prototype.bendFactor, position, now);
        Matrix4x4f bendMatrix;
        QuaternionToMatrix(bend, bendMatrix);
        float tint[4];
        const uint8_t color[4] = {tree.color.r, tree.color.g, tree.color.b, tree.color.a};
        const uint8_t lightmap[4] = {tree.lightmapColor.r, tree.lightmapColor.g, tree.lightmapColor.b,
                                     tree.lightmapColor.a};
        // For example, a colour channel of 200 with a lightmap channel of 127 gives (200 * 128) >>
        // 8 = 100, so a tint of about 0.39; with 255 the 200 is kept, about 0.78.
        ComputeTreeTint(color, lightmap, tint);
        const float scale[4] = {tree.widthScale, tree.heightScale, tree.widthScale, 1.0f};
        // The normal is the camera's forward axis, and the fourth component is half the scaled
        // tree width: a width of 4 at scale 1.5 and squash scale 1 gives 3.
        const float squashPlane[4] = {forward.x, forward.y, forward.z,
                                      0.5f * prototype.treeWidth * tree.widthScale * squashScale};
        const float windValues[4] = {wind.x, wind.y, wind.z, wind.w};
        // The smallest of the three counts keeps j inside the materials, the sub meshes and this
        // tree's renderers: 3 materials, 2 sub meshes and 3 renderers give 2.
        const int count = (int)std::min<size_t>(
            std::min<size_t>(prototype.materials.size(), mesh->GetSubMeshCount()), (size_t)range.count);
        for (int j = 0; j < count; ++j)
        {
            // Materials without a stored colour count as white, and those without a cutoff factor
            // as 1, so short arrays are harmless.
            const ColorRGBAf base = (size_t)j < prototype.colors.size() ? prototype.colors[(size_t)j]
                                                                         : ColorRGBAf(1, 1, 1, 1);
            const float factor = (size_t)j < prototype.cutoffFactors.size() ? prototype.cutoffFactors[(size_t)j] : 1.0f;
            block = ShaderPropertyBlock();
            block.AddMatrix(ids.bendTree, bendMatrix.m_Data);
            block.AddColor(ids.color, ColorRGBAf(base.r * tint[0], base.g * tint[1], base.b * tint[2], base.a * tint[3]));
            // A larger factor lowers the cutoff: 1 gives 0.5 and 2 gives 0.25.
            block.AddFloat(ids.cutoff, 0.5f / factor);
            block.AddVector(ids.scale, scale);
            block.AddVector(ids.squashPlaneNormal, squashPlane);
            // Never reaches zero: alpha 1 gives 1, 0.5 gives 0.52 and 0 still gives 0.04.
            block.AddFloat(ids.squashAmount, ComputeSquashAmount(alpha));
            block.AddVector(ids.wind, windValues);
            SceneNode& entry = m_Renderers[(size_t)(range.first + j)];
            // Read before the submit below overwrites the index. -1 is passed on as it is, and any
            // other index becomes 254.
            const int lightmapIndex = entry.renderer->GetLightmapIndexInt() == -1 ? -1 : 254;
            // Shadows are cast and received only at full alpha, so a tree loses both as soon as it
            // starts to fade.
            SubmitMeshTreeRenderer(entry, layer, alpha >= 1.0f, lightmapIndex, block);
        }
    }
}

size_t TreeRenderer::GetBillboardCount() const
{
    size_t count = m_LooseBillboardCount;
    // Visible nodes are drawn as whole leaves, so every tree in them counts.
    for (const TreeNode* node : m_VisibleNodes)
        count += node->trees.size();
    return count;
}

void TreeRenderer::BindImposterTexture()
{
    // Does nothing for a missing material or one whose shader has no main texture; without an
    // imposter the texture is cleared to null.
    if (!m_BillboardMaterial || !m_BillboardMaterial->HasProperty(IDs().mainTex))
        return;
    m_BillboardMaterial->SetTexture(IDs().mainTex, m_Imposter ? (Texture*)m_Imposter->GetTexture() : nullptr);
}
