#pragma once
// Every string the GUI lays out lives on as a mesh in one global cache, keyed by everything that
// shapes its geometry, so that the same label is laid out once and not every frame. Entries not
// asked for in more than five frames are dropped by the player loop's trim.
//
// Entries handed out stay valid until the outermost request or draw returns (or the outermost
// Scope a caller holds ends): a request that misses can rebuild a font texture and clear the
// cache while a caller still holds an entry it is drawing or measuring; cleared entries leave the
// cache at once and are destroyed when that outermost work is done.

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Math/Rect.h"
#include "Runtime/Core/Math/Vector2.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Text/UTF16String.h"

class Font;
class Mesh;
class ShaderChannelBindings;

class GUITextMeshCache
{
public:
    struct Entry
    {
        // Key: 0 is no wrapping.
        float wrapWidth = 0.0f;
        // Key: 0-8 (9, match any, is stored as 0).
        int anchor = 0;
        // Key: 0 left, 1 centre, 2 right.
        int alignment = 0;
        float lineSpacing = 1.0f;
        float tabSize = 16.0f;
        bool richText = false;
        int fontInstanceID = 0;
        // 0 is the font's own size.
        int fontSize = 0;
        int fontStyle = 0;
        ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
        bool pixelSnapping = false;
        // From the layout's bounds.
        Rectf bounds = Rectf(0.0f, 0.0f, 0.0f, 0.0f);
        UTF16String text;
        // The laid-out text, owned; y points down like the layout's.
        Mesh* mesh = nullptr;
        // The mesh's instance ID, so that an entry outliving its mesh (destroyed with every object
        // at shutdown) does not destroy it twice.
        int meshInstanceID = 0;
        // The layout's caret positions, one more than the characters laid out.
        dynamic_array<Vector2f> caretPositions{kMemFont};
        // Frame count of the last request or draw.
        int lastUsed = 0;
    };

    // Holds every entry handed out alive until the outermost scope ends; requests and draws open
    // one of their own.
    class Scope
    {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    };

    // font null: the built-in "Arial.ttf". anchor 9 matches any anchor; alignment 3 is the
    // anchor's column. Null only when there is no font at all (no built-in one either).
    static Entry* Get(const UTF16String& text, Font* font, int anchor, int alignment, float wrapWidth, float tabSize,
                      float lineSpacing, bool richText, bool pixelSnapping, ColorRGBA32 color, int fontSize,
                      int fontStyle);
    // Draws the mesh through the device's streaming buffer with the pass's channels and marks
    // the entry used; nothing when no chunk is granted.
    static void DrawImmediate(Entry& entry, const ShaderChannelBindings& channels);
    // Where the mesh's origin goes inside the rectangle.
    static Vector2f GetTextOffset(const Entry& entry, const Rectf& rect);
    static Vector2f GetCursorPosition(const Entry& entry, const Rectf& rect, int index);
    static int GetCursorIndex(const Entry& entry, const Rectf& rect, const Vector2f& point);
    // The entry's font, or the built-in font when it no longer exists.
    static Font* GetFont(const Entry& entry);
    // The per-frame trim: entries unused for more than five frames go.
    static void Cleanup();
    static void Clear();

    // The built-in font the cache stands in with; null when there is none.
    static Font* GetBuiltinFont();
    // Live entries, in insertion order.
    static const std::vector<Entry*>& GetEntries();
    // Installs Cleanup and Clear as the player loop's text-mesh trim and clear.
    static void InstallPlayerLoopServices();
};
