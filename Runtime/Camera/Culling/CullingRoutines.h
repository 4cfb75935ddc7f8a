#pragma once
// The culling tests over node lists: frustum, layer, LOD and layer distance, and the occlusion
// query path that falls back to the frustum when the query fails.

#include <cstddef>

struct AABB;
struct CullingNodeList;
struct CullingOutput;
struct IndexList;
struct OcclusionCamera;
struct SceneCullingParameters;
struct SceneNode;

void CullSceneFrustum(SceneCullingParameters& params, CullingOutput& output);
void CullSceneOcclusion(SceneCullingParameters& params, CullingOutput& output);
// Keeps, in order, the indices whose nodes pass IsNodeVisible.
void FilterVisibleNodes(IndexList& list, const SceneNode* nodes, const AABB* bounds, const SceneCullingParameters& params);
bool IsNodeVisible(const SceneNode& node, const AABB& bounds, const SceneCullingParameters& params);
// Drops in place, keeping their order, the output's nodes whose removal from the scene became pending
// while scripts ran ("OnBecameVisible" and the like): their renderers were destroyed or switched off, and
// may be gone. Call it while the scene keeps its nodes in place (locked, or before any removal is made).
// Entries are numbered across the lists in order; when given, moved(context, from, to) is called for
// each kept entry, so that arrays written in the lists' order can follow. Returns the count kept.
typedef void (*KeptNodeMoved)(void* context, size_t from, size_t to);
size_t DropNodesPendingRemoval(CullingOutput& output, const CullingNodeList* nodeLists, KeptNodeMoved moved = nullptr,
                               void* context = nullptr);
// The kit's camera: planes past the frustum's six as extra planes, the world-to-clip matrix, the eye.
void SetupOcclusionCamera(const SceneCullingParameters& params, OcclusionCamera& camera);
