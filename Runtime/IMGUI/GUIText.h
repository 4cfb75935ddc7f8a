#pragma once
// The GUI element that draws a line or block of text: laid out through the GUI's text-mesh cache
// with its font, anchor, alignment, spacing and colour, placed by its transform in the viewport
// plus a pixel offset, in screen pixels when pixel-correct, else scaled by the font's pixel scale.

#include <string>

#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/IMGUI/GUIElement.h"

class Font;
namespace Corva
{
class Material;
}

class GUIText : public GUIElement
{
    CORVA_OBJECT_CLASS(GUIText, GUIElement, 132)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    GUIText(int memoryLabel, ObjectCreationMode mode);

    void ResetToDefaults() override;

    void RenderGUIElement(const Rectf& cameraRect) override;
    // Against the render manager's window size; cameraRect is not used.
    Rectf GetScreenRect(const Rectf& cameraRect) override;

    // The font and material the text draws with: its own, else the font's material, else the
    // built-in "Arial.ttf" and its material. Either may be null when those cannot be had.
    void GetFontAndMaterial(Font*& font, Corva::Material*& material);
    Corva::Material* GetMaterial();
    void SetMaterial(Corva::Material* material);

    const std::string& GetText() const { return m_Text; }
    void SetText(const std::string& text) { m_Text = text; }
    void SetFont(Font* font);
    int GetAnchor() const { return m_Anchor; }
    void SetAnchor(int anchor) { m_Anchor = (SInt16)anchor; }
    int GetAlignment() const { return m_Alignment; }
    void SetAlignment(int alignment) { m_Alignment = (SInt16)alignment; }
    const Vector2f& GetPixelOffset() const { return m_PixelOffset; }
    void SetPixelOffset(const Vector2f& offset) { m_PixelOffset = offset; }
    float GetLineSpacing() const { return m_LineSpacing; }
    void SetLineSpacing(float spacing) { m_LineSpacing = spacing; }
    float GetTabSize() const { return m_TabSize; }
    void SetTabSize(float size) { m_TabSize = size; }
    int GetFontSize() const { return m_FontSize; }
    void SetFontSize(int size) { m_FontSize = size; }
    int GetFontStyle() const { return m_FontStyle; }
    void SetFontStyle(int style) { m_FontStyle = style; }
    ColorRGBA32 GetColor() const { return m_Color; }
    void SetColor(ColorRGBA32 color) { m_Color = color; }
    bool GetPixelCorrect() const { return m_PixelCorrect; }
    void SetPixelCorrect(bool pixelCorrect) { m_PixelCorrect = pixelCorrect; }
    bool GetRichText() const { return m_RichText; }
    void SetRichText(bool richText) { m_RichText = richText; }
    int GetFontInstanceID() const { return m_Font.GetInstanceID(); }
    int GetMaterialInstanceID() const { return m_Material.GetInstanceID(); }

private:
    std::string m_Text;
    SInt16 m_Anchor = 0;
    SInt16 m_Alignment = 0;
    Vector2f m_PixelOffset{0.0f, 0.0f};
    float m_LineSpacing = 1.0f;
    float m_TabSize = 4.0f;
    PPtr<Font> m_Font;
    PPtr<Corva::Material> m_Material;
    SInt32 m_FontSize = 0;
    SInt32 m_FontStyle = 0;
    ColorRGBA32 m_Color{255, 255, 255, 255};
    bool m_PixelCorrect = true;
    bool m_RichText = true;
};
