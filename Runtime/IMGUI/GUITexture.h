#pragma once
// The GUI element that draws a texture as a flat screen rectangle: placed by its transform in the
// viewport plus a pixel inset, tinted by its colour, optionally nine-sliced with borders kept at
// their pixel size. Its property sheet binds the texture and is rebuilt when the texture, its size,
// the mip skip or the colour changes.

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/IMGUI/GUIElement.h"

class Texture;
namespace Lumacrest
{
class PropertySheet;
}

class GUITexture : public GUIElement
{
    CORVA_OBJECT_CLASS(GUITexture, GUIElement, 131)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    GUITexture(int memoryLabel, ObjectCreationMode mode);
    ~GUITexture() override;

    void ResetToDefaults() override;
    void OnAfterLoad(int mode) override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    Texture* GetTexture() const;
    void SetTexture(Texture* texture);
    const ColorRGBAf& GetColor() const { return m_Color; }
    void SetColor(const ColorRGBAf& color);
    // Copied as they are: no sheet update.
    const Rectf& GetPixelInset() const { return m_PixelInset; }
    void SetPixelInset(const Rectf& inset) { m_PixelInset = inset; }
    int GetLeftBorder() const { return m_LeftBorder; }
    int GetRightBorder() const { return m_RightBorder; }
    int GetTopBorder() const { return m_TopBorder; }
    int GetBottomBorder() const { return m_BottomBorder; }
    void SetBorders(int left, int right, int top, int bottom);

    void UpdatePropertySheet();
    const Lumacrest::PropertySheet* GetPropertySheet() const { return m_Sheet; }

    // The class's shut-down: the cached GUI texture material and shader are forgotten.
    static void CleanupClass();

private:
    void ReleaseSheet();
    void DrawNineSlice(const Rectf& rect);

    PPtr<Texture> m_Texture;
    ColorRGBAf m_Color{0.5f, 0.5f, 0.5f, 0.5f};
    Rectf m_PixelInset{0.0f, 0.0f, 0.0f, 0.0f};
    SInt32 m_LeftBorder = 0;
    SInt32 m_RightBorder = 0;
    SInt32 m_TopBorder = 0;
    SInt32 m_BottomBorder = 0;

    Lumacrest::PropertySheet* m_Sheet = nullptr;
    // The texture state the sheet was built for.
    int m_TextureWidth = 0;
    int m_TextureHeight = 0;
    int m_MipSkip = 0;
};
