#pragma once
// The immediate-mode GUI's style value: a name, eight state looks, four edge offsets, a font and
// the text layout settings. Styles refer to textures and fonts by instance ID only, so a style
// can be copied freely; the nine references are what a reference remap visits.
//
// Transfer needs the serialization headers (Runtime/Serialize/Transfers/SerializeTraits.h,
// Runtime/Core/Math/ColorRGBAfSerialize.h, Runtime/Core/Math/Vector2fSerialize.h) at the call.

#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/IMGUI/RectOffset.h"

// A reference by instance ID, serialized as a PPtr of the class the type name gives.
template <const char* (*TypeName)()>
struct GUIStyleObjectRef
{
    SInt32 instanceID = 0;

    static const char* GetTypeString() { return TypeName(); }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.TransferPPtr(instanceID);
    }
};

inline const char* GUIStyleTextureTypeName()
{
    return "PPtr<Texture2D>";
}
inline const char* GUIStyleFontTypeName()
{
    return "PPtr<Font>";
}

struct GUIStyleState
{
    GUIStyleObjectRef<GUIStyleTextureTypeName> background;
    ColorRGBAf textColor{0.0f, 0.0f, 0.0f, 1.0f};

    static const char* GetTypeString() { return "GUIStyleState"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(background, "m_Background");
        transfer.Transfer(textColor, "m_TextColor");
    }
};

class GUIStyle
{
public:
    enum
    {
        kStateCount = 8
    };

    std::string m_Name;
    // Normal, hover, active, focused, then the same four for the "on" look.
    GUIStyleState m_States[kStateCount];
    RectOffset m_Border;
    RectOffset m_Margin;
    RectOffset m_Padding;
    RectOffset m_Overflow;
    GUIStyleObjectRef<GUIStyleFontTypeName> m_Font;
    SInt32 m_FontSize = 0;
    SInt32 m_FontStyle = 0;
    SInt32 m_Alignment = 0;
    bool m_WordWrap = false;
    bool m_RichText = true;
    SInt32 m_TextClipping = 0;
    SInt32 m_ImagePosition = 0;
    Vector2f m_ContentOffset{0.0f, 0.0f};
    // Set by text fields while they scroll their text; never serialized.
    Vector2f clipOffset{0.0f, 0.0f};
    float m_FixedWidth = 0.0f;
    float m_FixedHeight = 0.0f;
    bool m_StretchWidth = true;
    bool m_StretchHeight = false;

    static const char* GetTypeString() { return "GUIStyle"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer);
};

template <class TransferFunction>
void GUIStyle::Transfer(TransferFunction& transfer)
{
    static const char* const kStateNames[kStateCount] = {"m_Normal",   "m_Hover",   "m_Active",   "m_Focused",
                                                         "m_OnNormal", "m_OnHover", "m_OnActive", "m_OnFocused"};
    transfer.Transfer(m_Name, "m_Name");
    transfer.Align();
    for (int i = 0; i < kStateCount; ++i)
        transfer.Transfer(m_States[i], kStateNames[i]);
    transfer.Transfer(m_Border, "m_Border");
    transfer.Transfer(m_Margin, "m_Margin");
    transfer.Transfer(m_Padding, "m_Padding");
    transfer.Transfer(m_Overflow, "m_Overflow");
    transfer.Transfer(m_Font, "m_Font");
    transfer.Transfer(m_FontSize, "m_FontSize");
    transfer.Transfer(m_FontStyle, "m_FontStyle");
    transfer.Transfer(m_Alignment, "m_Alignment");
    transfer.Transfer(m_WordWrap, "m_WordWrap");
    transfer.Transfer(m_RichText, "m_RichText");
    transfer.Align();
    transfer.Transfer(m_TextClipping, "m_TextClipping");
    transfer.Transfer(m_ImagePosition, "m_ImagePosition");
    transfer.Transfer(m_ContentOffset, "m_ContentOffset", 0x200000);
    transfer.Transfer(m_FixedWidth, "m_FixedWidth");
    transfer.Transfer(m_FixedHeight, "m_FixedHeight");
    transfer.Transfer(m_StretchWidth, "m_StretchWidth");
    transfer.Transfer(m_StretchHeight, "m_StretchHeight");
    transfer.Align();
}
