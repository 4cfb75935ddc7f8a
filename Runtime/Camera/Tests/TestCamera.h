#pragma once
// A camera for the render manager's tests, on a class ID the engine does not use: its depth,
// target kind, enabled and stereo flags are set by the test, and what the manager asks of it is
// recorded in one shared log ("name:cull", "name:render:2", "name:multieye:2", "name:resized").

#include <functional>
#include <string>
#include <vector>

#include "Runtime/Camera/RenderManagerCamera.h"
#include "Runtime/Core/GameObjects/Behaviour.h"

namespace RenderManagerTesting
{
class TestCamera : public Behaviour, public RenderManagerCamera
{
    CORVA_OBJECT_CLASS(TestCamera, Behaviour, 22)
public:
    TestCamera(int label, ObjectCreationMode mode) : Behaviour(label, mode) {}

    void AddToManager() override {}
    void RemoveFromManager() override {}

    float GetCameraDepth() const override { return m_Depth; }
    bool HasRenderTextureTarget() const override { return m_Offscreen; }
    bool IsCameraEnabled() const override { return m_CameraEnabled; }
    bool IsStereoEnabled() const override { return m_Stereo; }
    void CullDefault(CullResults& results) override;
    void Render(CullResults& results, int renderFlags) override;
    void RenderMultiEye(int renderFlags) override;
    void OnWindowResized() override;
    void GetWorldToCameraMatrix(Matrix4x4f& outMatrix) const override;
    void GetScreenViewportRect(Rectf& outRect) const override;

    std::string m_Name;
    float m_Depth = 0.0f;
    bool m_Offscreen = false;
    bool m_CameraEnabled = true;
    bool m_Stereo = false;
    float m_MatrixMark = 0.0f;
    float m_ViewportWidth = 100.0f;
    std::function<void(TestCamera&)> m_OnCull;
    std::function<void(TestCamera&)> m_OnRender;
};

std::vector<std::string>& Log();
void EnsureTestCameraClass();
TestCamera& MakeCamera(const char* name, float depth, bool offscreen = false);
} // namespace RenderManagerTesting
