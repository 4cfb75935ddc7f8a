/*
 * Turns a constant table of styles into the byte stream of a GUI skin's script fields. Each table
 * row is expanded into a full style object and written through one binary transfer, after the font
 * reference and before the custom style count and the text-editing settings. The sequence of the
 * Transfer calls is the layout of the data, so calls and table rows can't be reordered without
 * changing what the reading side gets for the fields behind them.
 */
#include "Tools/bundle-assemble/DefaultSkin.h"

#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/BinaryWriteTransfer.h"
#include "Runtime/Serialize/Transfers/SerializeTraits.h"

namespace
{
// The numbers go into the style unchanged, so they are part of the data format. They count row by
// row in threes: upper starts at 0 and middle at 3, which makes middle centre 3 + 1 = 4.
enum Alignment
{
    kUpperLeft = 0,
    kUpperCenter = 1,
    kMiddleLeft = 3,
    kMiddleCenter = 4
};

// A plain aggregate, so that the table can be written as brace lists. The member order is the
// order of the values in each row; a member added in the middle shifts the meaning of the ones
// after it.
struct StyleRow
{
    const char* name;
    int alignment;
    RectOffset margin;
    RectOffset padding;
    bool wordWrap;
    int textClipping;
    float fixedWidth;
    float fixedHeight;
    bool stretchWidth;
};

// In the skin's field order. Margins and paddings are what keeps neighbouring controls and their
// text apart when no artwork frames them.
const StyleRow kStyles[] = {
    {"box", kUpperCenter, {4, 4, 4, 4}, {4, 4, 4, 4}, false, 0, 0, 0, true},
    {"button", kMiddleCenter, {4, 4, 4, 4}, {6, 6, 3, 3}, false, 0, 0, 0, true},
    {"toggle", kUpperLeft, {4, 4, 4, 4}, {15, 0, 3, 0}, false, 0, 0, 0, true},
    {"label", kUpperLeft, {4, 4, 4, 4}, {0, 0, 3, 3}, true, 0, 0, 0, true},
    {"textfield", kUpperLeft, {4, 4, 4, 4}, {3, 3, 3, 3}, false, 1, 0, 0, true},
    {"textarea", kUpperLeft, {4, 4, 4, 4}, {3, 3, 3, 3}, true, 1, 0, 0, true},
    {"window", kUpperCenter, {0, 0, 0, 0}, {8, 8, 20, 8}, false, 1, 0, 0, true},
    {"horizontalslider", kUpperLeft, {4, 4, 4, 4}, {-1, -1, 0, 0}, false, 0, 0, 12, true},
    {"horizontalsliderthumb", kUpperLeft, {0, 0, 0, 0}, {7, 7, 0, 0}, false, 0, 10, 12, true},
    {"verticalslider", kUpperLeft, {4, 4, 4, 4}, {0, 0, -1, -1}, false, 0, 12, 0, false},
    {"verticalsliderthumb", kUpperLeft, {0, 0, 0, 0}, {0, 0, 7, 7}, false, 0, 12, 10, false},
    {"horizontalscrollbar", kUpperLeft, {4, 4, 1, 4}, {0, 0, 0, 0}, false, 0, 0, 15, true},
    {"horizontalscrollbarthumb", kUpperLeft, {0, 0, 0, 0}, {8, 8, 0, 0}, false, 0, 0, 13, true},
    {"horizontalscrollbarleftbutton", kUpperLeft, {0, 0, 0, 0}, {0, 0, 0, 0}, false, 0, 0, 0, true},
    {"horizontalscrollbarrightbutton", kUpperLeft, {0, 0, 0, 0}, {0, 0, 0, 0}, false, 0, 0, 0, true},
    {"verticalscrollbar", kUpperLeft, {1, 4, 4, 4}, {0, 0, 1, 1}, false, 0, 15, 0, false},
    {"verticalscrollbarthumb", kUpperLeft, {0, 0, 0, 0}, {0, 0, 8, 8}, false, 0, 15, 0, false},
    {"verticalscrollbarupbutton", kUpperLeft, {0, 0, 0, 0}, {0, 0, 0, 0}, false, 0, 0, 0, true},
    {"verticalscrollbardownbutton", kUpperLeft, {0, 0, 0, 0}, {0, 0, 0, 0}, false, 0, 0, 0, true},
    {"scrollview", kUpperLeft, {0, 0, 0, 0}, {0, 0, 0, 0}, false, 0, 0, 0, true},
};

// Starts from a default style and overwrites what the table knows; whatever the table has no
// column for keeps the value the style's constructor gave it.
GUIStyle StyleOf(const StyleRow& row)
{
    GUIStyle style;
    style.m_Name = row.name;
    // The colour is set in each state, since a state left out would keep the default style's text
    // colour.
    for (GUIStyleState& state : style.m_States)
        state.textColor = ColorRGBAf(1.0f, 1.0f, 1.0f, 1.0f);
    style.m_Alignment = row.alignment;
    style.m_Margin = row.margin;
    style.m_Padding = row.padding;
    style.m_WordWrap = row.wordWrap;
    style.m_TextClipping = row.textClipping;
    style.m_FixedWidth = row.fixedWidth;
    style.m_FixedHeight = row.fixedHeight;
    style.m_StretchWidth = row.stretchWidth;
    return style;
}
} // namespace

std::vector<UInt8> DefaultSkinFieldBytes()
{
    dynamic_array<UInt8> buffer;
    MemoryCacheWriter writer(buffer);
    BinaryWriteTransfer transfer(kTransferFileReferences | kTransferFromSerializedFile);
    // The stream has to be bound to the writer before the first Transfer call.
    transfer.GetStream().Init(writer);
    // The skin's font: none, so its styles draw with the built-in font.
    GUIStyleObjectRef<GUIStyleFontTypeName> font;
    transfer.Transfer(font, "m_Font");
    for (const StyleRow& row : kStyles)
    {
        GUIStyle style = StyleOf(row);
        transfer.Transfer(style, row.name);
    }
    // An empty list is just its 32-bit count of zero; no elements follow it.
    SInt32 customStyles = 0;
    transfer.Transfer(customStyles, "size");
    // The settings: word on double click, line on triple click, a white cursor blinking at the
    // GUI's own speed, a light blue selection. Bytes are aligned after each flag.
    bool selectWord = true, selectLine = true;
    transfer.Transfer(selectWord, "m_SelectWordOnDoubleClick");
    // Without the alignment the next flag would directly follow this one and shift the settings
    // after it.
    transfer.Align();
    transfer.Transfer(selectLine, "m_SelectLineOnTripleClick");
    transfer.Align();
    ColorRGBAf cursor(1.0f, 1.0f, 1.0f, 1.0f);
    transfer.Transfer(cursor, "m_CursorColor");
    float flashSpeed = -1.0f;
    transfer.Transfer(flashSpeed, "m_CursorFlashSpeed");
    ColorRGBAf selection(0.5f, 0.5f, 1.0f, 1.0f);
    transfer.Transfer(selection, "m_SelectionColor");
    // The stream is finished before the buffer is copied, so that nothing written is still held
    // back.
    transfer.GetStream().Finish();
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}
