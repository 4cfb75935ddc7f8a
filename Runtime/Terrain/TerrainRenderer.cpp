/*
 * Draws one terrain's ground for one camera as a quadtree of patches held in a flat array, finest
 * level first. ComputeLODParameters marks nodes hidden, split or drawn by distance,
 * EnforceNeighborLOD splits more of them until touching patches differ by at most one level, and
 * Render compares each mode with the previous one to recycle buffers and queue draws. RenderPatch
 * later fills a patch's buffer if its flags ask for it and issues the draw call. These steps must
 * run in that order, as each reads the modes the earlier ones set. Vertex buffers move between
 * nodes through m_FreeBuffers.
 */
#include "Runtime/Terrain/TerrainRenderer.h"

#include <cmath>
#include <string>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Culling/CullingScene.h"
#include "Runtime/Camera/Culling/IntermediateRendererList.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VBO.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Terrain/QuadTreeNodeRenderer.h"
#include "Runtime/Terrain/SplatMaterials.h"
#include "Runtime/Terrain/TerrainData.h"

TerrainRenderer::TerrainRenderer(PPtr<TerrainData> terrainData, const Vector3f& position, int lightmapIndex)
    : m_Nodes(kMemTerrain), m_Position(position), m_TerrainData(terrainData), m_LightmapIndex(lightmapIndex),
      m_FreeBuffers(kMemTerrain)
{
    // The level count has to be known before InitializeNodes runs, because it refuses a heightmap
    // whose count differs from m_Levels.
    if (TerrainData* data = m_TerrainData.Resolve())
        m_Levels = data->GetHeightmap().GetLevels();
    m_SplatMaterials = new SplatMaterials(m_TerrainData);
    InitializeNodes();
}

TerrainRenderer::~TerrainRenderer()
{
    delete m_SplatMaterials;
    // Moves the nodes' buffers to the free list first, so the loop after it deletes used and spare
    // buffers alike.
    for (TerrainPatchNode& node : m_Nodes)
        ReleaseNodeMesh(node);
    for (VBO* buffer : m_FreeBuffers)
        GetGfxDevice().DeleteVBO(buffer);
    m_FreeBuffers.clear();
}

Heightmap* TerrainRenderer::GetHeightmap() const
{
    TerrainData* data = m_TerrainData.Resolve();
    return data ? &data->GetHeightmap() : nullptr;
}

void TerrainRenderer::InitializeNodes()
{
    Heightmap* heightmap = GetHeightmap();
    // A heightmap the renderer cannot draw (refused, or not 16 x 2^levels + 1) gets no nodes: the
    // patch fill reads its samples without clamping.
    if (!heightmap || !heightmap->IsDrawable() || heightmap->GetLevels() != m_Levels)
    {
        m_Nodes.clear();
        return;
    }
    // The root is the last node, so its index plus one is the node count: with m_Levels 2 that is
    // 16 + 4 + 1 = 21. This relies on the heightmap numbering patches the way NodeIndex does.
    // Pointers to nodes hold only until the array is next rebuilt.
    m_Nodes.resize_initialized((size_t)heightmap->GetPatchIndex(0, 0, m_Levels) + 1, TerrainPatchNode());
    for (int level = 0; level <= m_Levels; ++level)
    {
        // Level 0 is the finest: with m_Levels 2 the sides of levels 0, 1 and 2 are 4, 2 and 1
        // patches.
        const int side = 1 << (m_Levels - level);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                TerrainPatchNode& node = m_Nodes[(size_t)NodeIndex(x, y, level)];
                node.x = x;
                node.y = y;
                node.level = level;
                node.error = heightmap->GetPatchError(x, y, level);
                node.worldBounds = heightmap->GetPatchBounds(x, y, level);
                // The heightmap gives bounds relative to the terrain, so moving the centre is
                // enough; the size is unchanged.
                node.worldBounds.GetCenter() += m_Position;
            }
    }
}

// Skips the finer levels, then counts row by row within this one. With m_Levels 2, patch (1, 1) of
// level 1 is at 16 + 1 + 1 * 2 = 19.
int TerrainRenderer::NodeIndex(int x, int y, int level) const
{
    int offset = 0;
    for (int i = 0; i < level; ++i)
        offset += 1 << (2 * (m_Levels - i));
    return offset + x + y * (1 << (m_Levels - level));
}

// Bit 0 of child picks the x half and bit 1 the y half, so child 3 of patch (1, 0) is patch (3, 1)
// one level down. Null at level 0, so callers that dereference the result must stay above it.
TerrainPatchNode* TerrainRenderer::Child(const TerrainPatchNode& node, int child)
{
    if (node.level == 0)
        return nullptr;
    return &m_Nodes[(size_t)NodeIndex(2 * node.x + (child & 1), 2 * node.y + (child >> 1), node.level - 1)];
}

// The inverse of Child: integer division takes both (2, 0) and (3, 1) back to (1, 0). Null for the
// root.
TerrainPatchNode* TerrainRenderer::Parent(const TerrainPatchNode& node)
{
    if (node.level >= m_Levels)
        return nullptr;
    return &m_Nodes[(size_t)NodeIndex(node.x / 2, node.y / 2, node.level + 1)];
}

// Only neighbours with the same level count can be linked, because FindNode carries a patch's
// level and its coordinate along the border across unchanged.
TerrainRenderer* TerrainRenderer::Checked(TerrainRenderer* neighbor)
{
    if (!neighbor || neighbor->m_Levels == m_Levels)
        return neighbor;
    // The insert succeeds once per neighbour, which limits the warning to one although linking is
    // repeated on each cull.
    if (m_WarnedNeighbors.insert(neighbor).second)
        LogEngineMessage("Terrain neighbours have " + std::to_string(m_Levels) + " and " +
                             std::to_string(neighbor->m_Levels) +
                             " levels; they are drawn as if not linked (neighbouring terrains need equal levels)",
                         0, __FILE__, __LINE__, kLogModeWarning, m_TerrainData.GetInstanceID(), 0);
    return nullptr;
}

void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom)
{
    m_Left = Checked(left);
    m_Top = Checked(top);
    m_Right = Checked(right);
    m_Bottom = Checked(bottom);
}

const HeightmapNeighbors* TerrainRenderer::GetNeighbor(Side side) const
{
    switch (side)
    {
    case kLeft:
        return m_Left;
    case kRight:
        return m_Right;
    case kBottom:
        return m_Bottom;
    case kTop:
        return m_Top;
    }
    return nullptr;
}

// Asked of a neighbour, this gives that neighbour's own heightmap.
const Heightmap* TerrainRenderer::GetNeighborHeightmap() const
{
    return GetHeightmap();
}

float TerrainRenderer::DistanceSquared(const TerrainPatchNode& node) const
{
    return DistanceSqrPointAABB(m_CameraPosition, node.worldBounds);
}

void TerrainRenderer::ComputeLODParameters(Camera* camera, int lodLimit, float pixelError, float basemapDistance)
{
    if (!camera)
        return;
    ComputeLODParameters(camera->GetPosition(), camera->GetFov(), camera->GetNear(),
                         camera->GetScreenViewportRect(false).height, lodLimit, pixelError, basemapDistance);
}

// Sets the values that SelectLOD and DistanceSquared read, then chooses a mode for the tree from
// the root down.
void TerrainRenderer::ComputeLODParameters(const Vector3f& cameraPosition, float fieldOfView, float nearClip,
                                           float viewportHeight, int lodLimit, float pixelError,
                                           float basemapDistance)
{
    m_LODLimit = lodLimit > m_Levels ? m_Levels : (lodLimit < 0 ? 0 : lodLimit);
    m_CameraPosition = cameraPosition;
    // Half the field of view, turned from degrees into radians: 60 degrees becomes 0.5236, whose
    // tangent is about 0.577.
    const float t = std::tan(fieldOfView * 0.5f / 360.0f * 2.0f * 3.1415927f);
    // The near distance cancels out, leaving viewportHeight / (2 * pixelError * |t|). For 60
    // degrees, 1080 pixels and a pixel error of 5 this is about 187, so a patch with error 1 is
    // left whole beyond about 187 units.
    m_ErrorScale = (nearClip / std::fabs(nearClip * t)) / (2.0f * pixelError / viewportHeight);
    m_BasemapDistanceSquared = basemapDistance * basemapDistance;
    if (!m_Nodes.empty())
        SelectLOD(GetRoot());
}

// Draws the node whole if its error is small enough at this distance, else splits it and asks its
// children. The limit lies between 0 and m_Levels, so the descent ends there at the latest and
// Child is never called on level 0.
void TerrainRenderer::SelectLOD(TerrainPatchNode& node)
{
    const float d2 = DistanceSquared(node);
    const float bound = node.error * m_ErrorScale;
    // Squares are compared to avoid a root. With error 2 and scale 187 the bound is 374: at
    // distance 400 the node is drawn, at 300 it splits. An infinite error is never exceeded, so
    // such a node splits down to the limit.
    if (d2 > bound * bound || node.level == m_LODLimit)
    {
        node.mode = TerrainPatchNode::kDrawn;
        if (d2 < m_BasemapDistanceSquared)
            node.flags |= TerrainPatchNode::kNear;
        else
            node.flags &= (UInt8)~TerrainPatchNode::kNear;
        // Clears modes left below this node by an earlier, finer selection; neighbour tests take
        // hidden to mean covered by a coarser patch.
        SetSubtreeMode(node, TerrainPatchNode::kHidden);
        return;
    }
    node.mode = TerrainPatchNode::kSplit;
    for (int child = 0; child < 4; ++child)
        SelectLOD(*Child(node, child));
}

void TerrainRenderer::SetSubtreeMode(TerrainPatchNode& node, int mode)
{
    if (node.level == 0)
        return;
    for (int child = 0; child < 4; ++child)
    {
        TerrainPatchNode& c = *Child(node, child);
        // A child already in this mode ends the descent there. That works because nothing below a
        // hidden node is ever drawn or split.
        if (c.mode != mode)
        {
            c.mode = mode;
            SetSubtreeMode(c, mode);
        }
    }
}

// Looks up a patch by coordinates that may lie just outside this terrain and follows the links to
// where it is. On a side of 4 patches, (-1, 2) becomes (3, 2) in the left neighbour. Null when
// there is no link on that side or the terrain has no such level.
TerrainPatchNode* TerrainRenderer::FindNode(int x, int y, int level)
{
    if (level < 0)
        return nullptr;
    TerrainRenderer* current = this;
    // Each step leaves through one side; a chain of more steps than there are sides cannot be a
    // straight neighbour and would only loop through badly linked terrains.
    for (int steps = 0; steps < 4 && current->m_Levels >= level && !current->m_Nodes.empty(); ++steps)
    {
        const int s = 1 << (current->m_Levels - level);
        if (x >= 0 && x < s && y >= 0 && y < s)
            return &current->m_Nodes[(size_t)current->NodeIndex(x, y, level)];
        if (x == -1 && current->m_Left)
        {
            current = current->m_Left;
            x = s - 1;
        }
        else if (x == s && current->m_Right)
        {
            current = current->m_Right;
            x = 0;
        }
        else if (y == s && current->m_Top)
        {
            current = current->m_Top;
            y = 0;
        }
        else if (y == -1 && current->m_Bottom)
        {
            current = current->m_Bottom;
            y = s - 1;
        }
        else
            return nullptr;
    }
    return nullptr;
}

// Also reports which renderer owns the node, since its parent must be looked up and split there.
// On failure holder is still set, so callers have to test the node instead. The reported holder is
// the first neighbour reached, which suits callers that step along one axis at a time.
TerrainPatchNode* TerrainRenderer::FindNode(int x, int y, int level, TerrainRenderer*& holder)
{
    holder = this;
    if (level < 0 || level > m_Levels || m_Nodes.empty())
        return nullptr;
    const int s = 1 << (m_Levels - level);
    if (x >= 0 && x < s && y >= 0 && y < s)
        return &m_Nodes[(size_t)NodeIndex(x, y, level)];
    TerrainRenderer* next = nullptr;
    if (x == -1 && m_Left)
    {
        next = m_Left;
        x = s - 1;
    }
    else if (x == s && m_Right)
    {
        next = m_Right;
        x = 0;
    }
    else if (y == s && m_Top)
    {
        next = m_Top;
        y = 0;
    }
    else if (y == -1 && m_Bottom)
    {
        next = m_Bottom;
        y = s - 1;
    }
    if (!next)
        return nullptr;
    holder = next;
    return next->FindNode(x, y, level);
}

namespace
{
// Left, right, top, bottom; the position in these tables is also the bit number in the edge mask.
const int kDirectionX[4] = {-1, 1, 0, 0};
const int kDirectionY[4] = {0, 0, 1, -1};
} // namespace

void TerrainRenderer::EnforceNeighborLOD()
{
    if (!m_Nodes.empty())
        EnforceNeighborLOD(GetRoot());
}

// Walks down to the drawn nodes and checks the four patches of equal level around each. A finer
// neighbour needs nothing here, as it is dealt with when the walk reaches that finer patch.
void TerrainRenderer::EnforceNeighborLOD(TerrainPatchNode& node)
{
    if (node.mode == TerrainPatchNode::kHidden)
        return;
    if (node.mode == TerrainPatchNode::kSplit)
    {
        for (int child = 0; child < 4; ++child)
            EnforceNeighborLOD(*Child(node, child));
        return;
    }
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainRenderer* holder = nullptr;
        TerrainPatchNode* neighbor =
            FindNode(node.x + kDirectionX[direction], node.y + kDirectionY[direction], node.level, holder);
        // A hidden neighbour is covered by a coarser patch. A root has no parent to examine, so it
        // is left alone.
        if (!neighbor || neighbor->mode != TerrainPatchNode::kHidden || neighbor->level >= holder->m_Levels)
            continue;
        TerrainPatchNode* parent = holder->FindNode(neighbor->x / 2, neighbor->y / 2, neighbor->level + 1);
        // If the parent is drawn, the step is one level and is allowed. If it is hidden too, the
        // step is at least two: a level 0 patch beside a drawn level 2 patch finds both level 0
        // and level 1 hidden there, and the level 2 patch is split.
        if (parent && parent->mode == TerrainPatchNode::kHidden)
            holder->ForceSplit(*parent);
    }
}

// Makes a hidden node drawn by splitting its parent. Hidden ancestors are handled first, so the
// splitting runs from the coarsest drawn patch down to this one. It must be called on the renderer
// that holds the node.
void TerrainRenderer::ForceSplit(TerrainPatchNode& node)
{
    TerrainPatchNode* parent = Parent(node);
    if (!parent)
        return;
    if (parent->mode == TerrainPatchNode::kHidden)
        ForceSplit(*parent);
    if (parent->mode != TerrainPatchNode::kDrawn)
        return;
    for (int child = 0; child < 4; ++child)
    {
        TerrainPatchNode& c = *Child(*parent, child);
        c.mode = TerrainPatchNode::kDrawn;
        // The new patches never went through SelectLOD as drawn nodes, so their near flag may be
        // out of date and is set here.
        if (DistanceSquared(c) < m_BasemapDistanceSquared)
            c.flags |= TerrainPatchNode::kNear;
        else
            c.flags &= (UInt8)~TerrainPatchNode::kNear;
        SetSubtreeMode(c, TerrainPatchNode::kHidden);
    }
    // The four finer patches may now be two levels away from their own neighbours, so the check
    // spreads outwards from them.
    for (int child = 0; child < 4; ++child)
        EnforceNeighborLOD(*Child(*parent, child));
    parent->mode = TerrainPatchNode::kSplit;
}

// A bit is set where the neighbour is equal, finer or absent, and clear where a coarser patch lies
// alongside. With a coarser patch only on the right the mask is 1 + 4 + 8 = 13; with none it is
// 15.
int TerrainRenderer::GetEdgeMask(const TerrainPatchNode& node)
{
    int mask = 0;
    for (int direction = 0; direction < 4; ++direction)
    {
        TerrainRenderer* holder = nullptr;
        TerrainPatchNode* neighbor =
            FindNode(node.x + kDirectionX[direction], node.y + kDirectionY[direction], node.level, holder);
        if (!neighbor || neighbor->mode != TerrainPatchNode::kHidden)
            mask |= 1 << direction;
    }
    return mask;
}

// Stores what DrawNode needs for each patch, fetches the materials once for the whole tree, then
// walks it. Nothing is drawn directly; the patches are queued on the camera's list.
void TerrainRenderer::Render(Camera* camera, int layer, bool castShadows, Corva::Material* templateMaterial)
{
    m_Layer = layer;
    m_Camera = camera;
    m_CastShadows = castShadows ? 1 : 0;
    m_SplatMaterialArray = m_SplatMaterials->GetSplatMaterials(templateMaterial, m_SplatMaterialCount);
    m_BasemapMaterial = m_SplatMaterials->GetBasemapMaterial(templateMaterial);
    if (!m_Nodes.empty())
        RenderNode(GetRoot());
}

// Compares the mode chosen for this pass with that of the last Render to decide which buffers to
// give back and what to refill. Nodes below a drawn one are not visited, so their buffers are
// returned through ReleaseSubtree.
void TerrainRenderer::RenderNode(TerrainPatchNode& node)
{
    const int previous = node.previousMode;
    if (node.mode == TerrainPatchNode::kDrawn)
    {
        const int mask = GetEdgeMask(node);
        if (previous != TerrainPatchNode::kDrawn)
        {
            // Must come before the flags are set, because releasing a buffer clears both rebuild
            // flags.
            ReleaseNodeMesh(node);
            if (Heightmap* heightmap = GetHeightmap())
                node.localBounds = heightmap->GetPatchBounds(node.x, node.y, node.level);
            node.flags |= TerrainPatchNode::kRebuildVertices | TerrainPatchNode::kRebuildIndices;
            node.edgeMask = mask;
        }
        else if (std::isinf(node.error) && node.error > 0)
        {
            node.flags |= TerrainPatchNode::kRebuildVertices;
            if (mask != node.edgeMask)
            {
                node.flags |= TerrainPatchNode::kRebuildIndices;
                node.edgeMask = mask;
            }
        }
        else if (mask != node.edgeMask)
        {
            // Only the way the patch joins its neighbours has changed, so the vertices are kept
            // and just the indices are rewritten.
            node.flags |= TerrainPatchNode::kRebuildIndices;
            node.edgeMask = mask;
        }
        DrawNode(node);
        if (previous == TerrainPatchNode::kSplit)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(*Child(node, child));
    }
    else if (node.mode == TerrainPatchNode::kSplit)
    {
        // The coarse patch's buffer goes back to the free list, where the finer patches can pick
        // it up in RenderPatch.
        if (previous == TerrainPatchNode::kDrawn)
            ReleaseNodeMesh(node);
        for (int child = 0; child < 4; ++child)
            RenderNode(*Child(node, child));
    }
    else
    {
        if (previous == TerrainPatchNode::kDrawn)
            ReleaseNodeMesh(node);
        else if (previous == TerrainPatchNode::kSplit)
            for (int child = 0; child < 4; ++child)
                ReleaseSubtree(*Child(node, child));
    }
    // Updated last, as the tests above and the release of the subtree depend on the old state.
    node.previousMode = node.mode;
}

// Follows previousMode because mode has already been overwritten by the new selection; the old
// modes tell which nodes may hold buffers. Resetting them to hidden makes these nodes count as
// newly drawn, and so be refilled, when they next appear.
void TerrainRenderer::ReleaseSubtree(TerrainPatchNode& node)
{
    if (node.previousMode == TerrainPatchNode::kSplit)
    {
        for (int child = 0; child < 4; ++child)
            ReleaseSubtree(*Child(node, child));
    }
    else if (node.previousMode == TerrainPatchNode::kDrawn)
        ReleaseNodeMesh(node);
    node.previousMode = TerrainPatchNode::kHidden;
}

// Keeps the buffer for reuse instead of deleting it. A node without one returns early with its
// rebuild flags intact.
void TerrainRenderer::ReleaseNodeMesh(TerrainPatchNode& node)
{
    if (!node.vertexBuffer)
        return;
    m_FreeBuffers.push_back(node.vertexBuffer);
    node.vertexBuffer = nullptr;
    node.flags &= (UInt8)~(TerrainPatchNode::kRebuildVertices | TerrainPatchNode::kRebuildIndices);
}

// A recycled buffer still holds another patch's data, so the node taking it must have both rebuild
// flags set.
VBO* TerrainRenderer::AcquireMesh()
{
    if (m_FreeBuffers.empty())
        return GetGfxDevice().CreateVBO();
    VBO* buffer = m_FreeBuffers.back();
    m_FreeBuffers.pop_back();
    return buffer;
}

// Queues one renderer per splat material for a near patch, or a single one with the basemap for a
// far patch. The vertex buffer is not touched until RenderPatch.
void TerrainRenderer::DrawNode(TerrainPatchNode& node)
{
    Matrix4x4f matrix;
    matrix.SetTranslate(m_Position);
    const bool near = (node.flags & TerrainPatchNode::kNear) != 0;
    const int count = near ? m_SplatMaterialCount : 1;
    IntermediateRendererList& list =
        m_Camera ? m_Camera->GetIntermediateRenderers() : GetCullingScene().GetIntermediateRenderers();
    for (int i = 0; i < count; ++i)
    {
        // A missing material is passed on as instance ID 0 and the patch is queued all the same.
        Corva::Material* material = near ? (m_SplatMaterialArray ? m_SplatMaterialArray[i] : nullptr)
                                         : m_BasemapMaterial;
        QuadTreeNodeRenderer* renderer = new QuadTreeNodeRenderer();
        renderer->Initialize(matrix, nullptr, node.localBounds,
                             PPtr<Corva::Material>(material ? material->GetInstanceID() : 0), m_Layer,
                             m_CastShadows != 0, true, 0);
        list.Add(renderer, m_Layer);
        renderer->SetPatch(this, &node);
        renderer->SetLightmapIndex(m_LightmapIndex);
    }
}

// Runs once for each queued material of a patch. The first run fills the buffer and clears the
// flags, so the others draw the same contents without refilling.
void TerrainRenderer::RenderPatch(TerrainPatchNode& node, const ShaderChannelBindings& channels)
{
    Heightmap* heightmap = GetHeightmap();
    if (!heightmap)
        return;
    if (!node.vertexBuffer)
        node.vertexBuffer = AcquireMesh();
    if (!node.vertexBuffer)
        return;
    if (node.flags & TerrainPatchNode::kRebuildVertices)
    {
        // Passing this renderer lets the fill reach the linked neighbours through the
        // HeightmapNeighbors interface.
        heightmap->UpdatePatchMesh(*node.vertexBuffer, node.drawRange, node.localBounds, node.x, node.y, node.level,
                                   this);
        node.flags &= (UInt8)~TerrainPatchNode::kRebuildVertices;
    }
    if (node.flags & TerrainPatchNode::kRebuildIndices)
    {
        heightmap->UpdatePatchIndices(*node.vertexBuffer, node.drawRange, node.x, node.y, node.level, node.edgeMask);
        node.flags &= (UInt8)~TerrainPatchNode::kRebuildIndices;
    }
    node.vertexBuffer->DrawVBO(channels, (uint32_t)node.drawRange.firstIndex * 2, (uint32_t)node.drawRange.indexCount,
                               (GfxPrimitiveType)node.drawRange.topology, (uint32_t)node.drawRange.firstVertex,
                               (uint32_t)node.drawRange.vertexCount);
}

// Changes the errors only; modes follow at the next ComputeLODParameters, and buffers are kept.
void TerrainRenderer::ReloadPrecomputedError()
{
    Heightmap* heightmap = GetHeightmap();
    if (!heightmap)
        return;
    for (TerrainPatchNode& node : m_Nodes)
        node.error = heightmap->GetPatchError(node.x, node.y, node.level);
}

// Rebuilds the tree and the splat materials from the current terrain data, which may have a
// different number of levels. Neighbour links are left as they are until the next SetNeighbors.
void TerrainRenderer::ReloadAll()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        // Buffers must reach the free list before the array is cleared, since the nodes hold the
        // only pointers to them.
        ReleaseNodeMesh(node);
        node.mode = TerrainPatchNode::kHidden;
        node.previousMode = TerrainPatchNode::kHidden;
    }
    m_SplatMaterials->Cleanup();
    // Read again before InitializeNodes, which would leave the tree empty if the old count no
    // longer matched. Without a heightmap it stays 0 and no nodes are made.
    m_Levels = 0;
    if (Heightmap* heightmap = GetHeightmap())
        m_Levels = heightmap->GetLevels();
    delete m_SplatMaterials;
    m_SplatMaterials = new SplatMaterials(m_TerrainData);
    m_Nodes.clear();
    InitializeNodes();
}

// Deletes every buffer, in use or spare, but keeps the modes, so the same patches go on being
// drawn.
void TerrainRenderer::UnloadVBOs()
{
    for (TerrainPatchNode& node : m_Nodes)
    {
        if (node.vertexBuffer)
        {
            m_FreeBuffers.push_back(node.vertexBuffer);
            node.vertexBuffer = nullptr;
        }
        // RenderNode does not flag a patch that was already drawn last time, so without this it
        // would draw from a new buffer that was never filled.
        node.flags |= TerrainPatchNode::kRebuildVertices | TerrainPatchNode::kRebuildIndices;
    }
    for (VBO* buffer : m_FreeBuffers)
        GetGfxDevice().DeleteVBO(buffer);
    m_FreeBuffers.clear();
}
