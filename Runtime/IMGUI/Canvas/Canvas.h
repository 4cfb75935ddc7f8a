#pragma once
// The root of a tree of UI elements. It collects the UI renderers below it into its render data,
// batches them (CanvasBatcher) into the submeshes of "BatchedMesh" meshes, and draws the batches on
// the screen (overlay, render mode 0) or as one-frame mesh draws for the cameras (camera mode 1).
// Canvases nest: a nested canvas is drawn at its place in its parent's batch order.

#include <vector>

#include "Runtime/Core/GameObjects/Behaviour.h"
#include "Runtime/Core/Math/Matrix4x4.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/IMGUI/Canvas/CanvasBatcher.h"
#include "Runtime/IMGUI/Canvas/CanvasRenderData.h"

class Camera;
class IntermediateRendererList;

namespace UI
{
class Canvas : public Behaviour
{
    CORVA_OBJECT_CLASS(Canvas, Behaviour, 223)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    enum RenderMode
    {
        kScreenSpaceOverlay = 0,
        kScreenSpaceCamera = 1,
    };

    Canvas(int memoryLabel, ObjectCreationMode mode);
    ~Canvas() override;

    void OnAfterLoad(int mode) override;
    void CheckConsistency() override;
    void AddToManager() override;
    void RemoveFromManager() override;

    void UpdateHierarchy();
    void UpdateRootRect();
    void CollectRenderers();
    bool PrepareBatches();
    void RenderOverlay();
    // Null camera: every camera.
    void QueueCameraDraws(IntermediateRendererList* cameraRenderers);
    void OnTransformChanged(int flags);
    void RefreshRenderDataMatrix();

    // Fields.
    float GetAlpha() const { return m_Alpha; }
    void SetAlpha(float alpha) { m_Alpha = alpha; }
    int GetRenderMode() const { return m_RenderMode; }
    void SetRenderMode(int mode) { m_RenderMode = mode; }
    bool GetNormals() const { return m_Normals; }
    void SetNormals(bool value) { m_Normals = value; }
    bool GetPositionUVs() const { return m_PositionUVs; }
    void SetPositionUVs(bool value) { m_PositionUVs = value; }
    float GetScaleFactor() const { return m_ScaleFactor; }
    void SetScaleFactor(float scale) { m_ScaleFactor = scale < 0.001f ? 0.001f : scale; }

    // Hierarchy and state.
    Canvas* GetParentCanvas() const { return m_ParentCanvas; }
    Canvas& GetRootCanvas();
    const std::vector<Canvas*>& GetChildCanvases() const { return m_ChildCanvases; }
    float GetSortKey() const { return m_SortKey; }
    void SetSortKey(float key) { m_SortKey = key; }
    CanvasRenderData& GetRenderData() { return m_RenderData; }
    // Both flags: collect again and rebuild.
    void SetRecollect();
    void SetRebuild() { m_RenderData.rebuild = true; }
    float GetEffectiveAlpha() const;
    const CanvasBatches& GetBatches() const { return m_Batches; }

    static void RegisterCanvasClass();
    // The class's start-up: its message handler and the canvas manager; the shut-down destroys it.
    static void InitializeClass();
    static void CleanupClass();

private:
    void LeaveParent();
    void JoinParent(Canvas* parent);
    void DrawBatch(const CanvasBatch& batch);

    float m_Alpha = 1.0f;
    int m_RenderMode = kScreenSpaceCamera;
    PPtr<Camera> m_Camera;
    bool m_Normals = false;
    bool m_PositionUVs = false;
    bool m_PixelPerfect = true;

    float m_ScaleFactor = 1.0f;
    Canvas* m_ParentCanvas = nullptr;
    std::vector<Canvas*> m_ChildCanvases;
    float m_SortKey = 0.0f;
    bool m_InManagerList = false;
    CanvasRenderData m_RenderData;
    CanvasBatches m_Batches;
};
} // namespace UI
