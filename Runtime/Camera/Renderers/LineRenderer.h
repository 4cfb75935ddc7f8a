#pragma once
// Draws a camera-facing band through its points, streamed every draw into the device's dynamic
// vertex buffer (no mesh is kept). Positions are world coordinates or, without world space, the
// game object's local ones; the width is in view-space units either way. Its data comes only from
// scene files.

#include "Runtime/Camera/Renderer.h"
#include "Runtime/Camera/Renderers/LineStrip.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector3.h"

class LineRenderer : public Renderer
{
    CORVA_OBJECT_CLASS(LineRenderer, Renderer, 120)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr uint8_t kRendererType = 7;
    // Up to this many 16-byte blocks of world points are taken on the stack (165 points).
    static constexpr size_t kStackPointBlocks = 124;

    LineRenderer(int memoryLabel, ObjectCreationMode mode);
    ~LineRenderer() override;

    void OnAfterLoad(int mode) override;
    void ResetWithContext() override;
    void UpdateRenderer() override;
    void RefreshTransformInfo() override;
    void Render(int subsetIndex, const ShaderChannelBindings& channels) override;

    const dynamic_array<Vector3f>& GetPositions() const { return m_Positions; }
    void SetPositions(const Vector3f* points, size_t count);
    const LineParameters& GetParameters() const { return m_Parameters; }
    LineParameters& GetParameters() { return m_Parameters; }
    bool GetUseWorldSpace() const { return m_UseWorldSpace; }
    void SetUseWorldSpace(bool value) { m_UseWorldSpace = value; }

    static void RegisterLineRendererClass();

private:
    bool m_UseWorldSpace = true;
    LineParameters m_Parameters;
    dynamic_array<Vector3f> m_Positions;
};
