#pragma once
// The culling tests over node lists: frustum, layer, LOD and layer distance, and the occlusion
// query path that falls back to the frustum when the query fails.

struct AABB;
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
// The kit's camera: planes past the frustum's six as extra planes, the world-to-clip matrix, the eye.
void SetupOcclusionCamera(const SceneCullingParameters& params, OcclusionCamera& camera);
