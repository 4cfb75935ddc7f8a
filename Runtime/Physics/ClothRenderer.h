#pragma once
// Draws the InteractiveCloth of its game object. The cloth's vertices are in world space already:
// the renderer draws with an identity world matrix, keeps its bounds from the simulated positions,
// uploads the vertex channels the material asks for into one dynamic vertex buffer of the device,
// and puts the cloth to sleep while it is not visible. Without an InteractiveCloth on its game
// object it draws nothing.

#include "Runtime/Camera/Renderer.h"

class VBO;

namespace Corva
{
class InteractiveCloth;
}

class ClothRenderer : public Renderer
{
    CORVA_OBJECT_CLASS(ClothRenderer, Renderer, 161)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    static constexpr uint8_t kRendererType = 3;

    ClothRenderer(int memoryLabel, ObjectCreationMode mode);
    ~ClothRenderer() override;

    void OnAfterLoad(int mode) override;
    void ResetToDefaults() override;
    void RefreshTransformInfo() override;
    void BecameVisible() override;
    void BecameInvisible() override;
    void Render(int subMeshIndex, const ShaderChannelBindings& channels) override;

    void UpdateFromCloth();
    // Uploads the requested channels the cloth can give.
    void Upload(UInt32 requestedChannels);

    bool GetPauseWhenNotVisible() const { return m_PauseWhenNotVisible; }
    void SetPauseWhenNotVisible(bool pause) { m_PauseWhenNotVisible = pause; }
    bool IsPaused() const { return m_Paused; }
    UInt32 GetUploadedChannels() const { return m_UploadedChannels; }
    UInt32 GetMissingChannels() const { return m_MissingChannels; }
    const AABB& GetClothBounds() const { return m_Bounds; }
    VBO* GetVertexBuffer() const { return m_VBO; }

private:
    Corva::InteractiveCloth* FindCloth();
    void UpdateBounds();

    VBO* m_VBO = nullptr;
    UInt32 m_UploadedChannels = 0;
    UInt32 m_MissingChannels = 0;
    AABB m_Bounds = AABB::zero;
    bool m_PauseWhenNotVisible = true;
    bool m_Paused = false;
    bool m_ClothBoundsDirty = true;
};
