#pragma once
// The geometry of one UI element: its quads (UIVertex, four a quad) in the element's local space,
// a tint, a material with the two copies a mask draws with, and a texture. While a canvas collects
// its renderers each one registers an entry there (and a second, undo, entry when it is a mask);
// every change of the renderer is mirrored into its entries.

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/IMGUI/Canvas/CanvasRenderData.h"
#include "Runtime/Text/UIVertex.h"

class Texture;
namespace Corva
{
class Material;
}

namespace UI
{
class Canvas;

class UIRenderer : public Corva::Component
{
    CORVA_OBJECT_CLASS(UIRenderer, Corva::Component, 222)

public:
    // Slot bits of RegisterWithCanvas.
    static constexpr int kOwnSlot = 1;
    static constexpr int kUndoSlot = 2;

    UIRenderer(int memoryLabel, ObjectCreationMode mode);
    ~UIRenderer() override;

    void OnAfterLoad(int mode) override;

    void SetVertices(const UIVertex* vertices, int count);
    const UIVertex* GetVertices() const { return m_Vertices; }
    int GetVertexCount() const { return m_VertexCount; }
    void SetColor(const ColorRGBA32& color);
    ColorRGBA32 GetColor() const { return m_Color; }
    // False when neither the material nor the texture changed (no copies are made then).
    bool SetMaterialWithStencil(Corva::Material* material, Texture* texture);
    int GetMaterialID() const { return m_Material; }
    int GetStencilMaterialID() const { return m_StencilMaterial; }
    int GetStencilUndoMaterialID() const { return m_StencilUndoMaterial; }
    int GetTextureID() const { return m_Texture; }
    bool IsMask() const { return m_IsMask; }
    void SetIsMask(bool mask) { m_IsMask = mask; }

    // The renderer's canvas (the nearest above it); registers the own or undo slot only when that
    // is the given canvas.
    Canvas* RegisterWithCanvas(Canvas* canvas, int slotBits);
    const CanvasSlot& GetOwnSlot() const { return m_OwnSlot; }
    const CanvasSlot& GetUndoSlot() const { return m_UndoSlot; }

    void OnTransformChanged(int flags);

    static void RegisterUIRendererClass();
    static void RegisterMessages();

private:
    void Unregister(CanvasSlot& slot);
    void DestroyStencilMaterials();
    // The entry fields, each refreshed in every registered slot.
    void RefreshMaskMode();
    void RefreshMaterial();
    void RefreshColor();
    void RefreshVertices();
    void RefreshMatrix();
    void RefreshBounds();
    void RefreshCanvasRect();
    template <class Function>
    void ForEachEntry(Function function);

    ColorRGBA32 m_Color{255, 255, 255, 255};
    UIVertex* m_Vertices = nullptr;
    int m_VertexCount = 0;
    int m_Material = 0;
    int m_StencilMaterial = 0;
    int m_StencilUndoMaterial = 0;
    int m_Texture = 0;
    bool m_IsMask = false;
    CanvasSlot m_OwnSlot;
    CanvasSlot m_UndoSlot;
};

// The nearest canvas on the game object or above it.
Canvas* FindCanvasInParents(Corva::GameObject& gameObject);
} // namespace UI
