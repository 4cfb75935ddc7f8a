/*
 * Turns a text and its settings into a mesh with caret positions, and keeps the result for as long
 * as the same request comes back. A request searches the kept entries and only on a miss runs the
 * layout and copies its output into a new mesh. Drawing copies that mesh into the dynamic vertex
 * buffer, while the cursor functions work from the stored carets, shifted by an offset that
 * depends on the anchor. All of it shares one static state, whose depth counter puts off the
 * destruction of entries while a scope is open. Entries are aged by player frame, through the trim
 * handed to the player loop.
 */
#include "Runtime/Text/GUITextMeshCache.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Mesh/Mesh.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/FloatConversion.h"
#include "Runtime/Core/Memory/LabelledAllocation.h"
#include "Runtime/Core/Memory/LabelledNew.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Player/Loop/PlayerLoop.h"
#include "Runtime/Player/Loop/PlayerLoopHooks.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayoutContext.h"

namespace
{
// Entries unused for more than this many frames go at the trim.
constexpr int kEntryLifetimeFrames = 5;
// Material 0's indices (6 per character) come from the stack up to this many 16-byte blocks.
constexpr int kStackIndexBlocks = 124;

// Owns the entries. Cleanup and Clear take an entry out of the first list before it can reach the
// second, so it is never in both and is destroyed once.
struct CacheState
{
    std::vector<GUITextMeshCache::Entry*> entries;
    // Entries cleared while a request, draw or scope was under way, destroyed when it ends.
    std::vector<GUITextMeshCache::Entry*> pending;
    // Number of open scopes. They nest, since Get and DrawImmediate open their own inside any the
    // caller holds.
    int depth = 0;
    // An instance ID, not a pointer, so that a font destroyed in the meantime is noticed when it
    // is resolved. 0 means none found yet.
    int builtinFontID = 0;
};

CacheState& GetState()
{
    static CacheState state;
    return state;
}

// The mesh is a registered object that other code may have destroyed already, which would leave
// the pointer dangling. The ID is therefore resolved first and the two pointers compared, without
// touching the mesh.
void DestroyEntryNow(GUITextMeshCache::Entry* entry)
{
    if (entry->mesh != nullptr && PPtr<Mesh>(entry->meshInstanceID).Resolve() == entry->mesh)
        DestroySingleObject(entry->mesh);
    DeleteObjectWithLabel(entry, kMemFont);
}

void DestroyEntry(GUITextMeshCache::Entry* entry)
{
    CacheState& state = GetState();
    if (state.depth > 0)
        state.pending.push_back(entry);
    else
        DestroyEntryNow(entry);
}

// Halves round upwards on both sides of zero: 2.5 gives 3 and -2.5 gives -2.
float Snap(float value, bool snap)
{
    return snap ? std::floor(value + 0.5f) : value;
}

bool Matches(const GUITextMeshCache::Entry& entry, const UTF16String& text, int fontID, int anchor, int alignment,
             float wrapWidth, float tabSize, float lineSpacing, bool richText, bool pixelSnapping, ColorRGBA32 color,
             int fontSize, int fontStyle)
{
    // Cheap comparisons first, the text last.
    if (entry.fontInstanceID != fontID)
        return false;
    // Anchor 9 in a request accepts an entry with whatever anchor and alignment it was built with.
    if (anchor != 9 && (entry.anchor != anchor || entry.alignment != alignment))
        return false;
    if (entry.wrapWidth != wrapWidth || entry.tabSize != tabSize || entry.lineSpacing != lineSpacing)
        return false;
    if (entry.fontSize != fontSize || entry.fontStyle != fontStyle)
        return false;
    if (entry.richText != richText || entry.pixelSnapping != pixelSnapping)
        return false;
    if (entry.color.r != color.r || entry.color.g != color.g || entry.color.b != color.b || entry.color.a != color.a)
        return false;
    return entry.text == text;
}

// Needs entry.bounds to be set already. If no mesh can be made, the entry keeps a null mesh and no
// carets; DrawImmediate then draws nothing and GetCursorPosition falls back to the bare offset.
void FillMesh(GUITextMeshCache::Entry& entry, TextLayoutContext& layout, const dynamic_array<UIVertex>& vertices)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::ClassID, 0, kMemBaseObject, kCreateAndRegister));
    if (mesh == nullptr)
        return;
    mesh->ResetToDefaults();
    mesh->OnAfterLoad(4);
    mesh->SetHideFlags(kHideFlagsInternal);
    entry.mesh = mesh;
    entry.meshInstanceID = mesh->GetInstanceID();

    const UInt32 count = (UInt32)layout.GetVertexCount();
    const UInt32 channels = (1u << kChannelPosition) | (1u << kChannelColor) | (1u << kChannelUV);
    mesh->SetVertexCountAndChannels(count, channels);
    VertexData& data = mesh->GetVertexData();
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kChannelUV);
    if (positions.pointer != nullptr && colors.pointer != nullptr && uvs.pointer != nullptr)
    {
        for (UInt32 v = 0; v < count; ++v)
        {
            positions[v] = vertices[v].position;
            colors[v] = vertices[v].color;
            uvs[v] = vertices[v].uv;
        }
    }

    // One submesh per material in use; an empty list makes no triangles.
    const int materials = layout.GetMaterialCount();
    mesh->SetSubMeshCount((UInt32)materials);
    for (int m = 0; m < materials; ++m)
        mesh->SetIndexData((UInt32)m, (UInt32)layout.GetIndexCount(m), layout.GetIndexData(m), kTopologyTriangles,
                           kIndices16Bit);
    mesh->SetChannelsDirty(channels, true);

    // The width or height may be negative, so the corners are sorted before the centre and half
    // size are taken: x 5 with width -3 spans 2 to 5, centre 3.5, half size 1.5.
    const Rectf& b = entry.bounds;
    const Vector3f minimum(std::min(b.x, b.x + b.width), std::min(b.y, b.y + b.height), 0.0f);
    const Vector3f maximum(std::max(b.x, b.x + b.width), std::max(b.y, b.y + b.height), 0.0f);
    mesh->SetBounds(AABB((minimum + maximum) * 0.5f, (maximum - minimum) * 0.5f));

    // Copied because the layout is a local of BuildEntry and is gone when the entry is first used.
    const dynamic_array<Vector2f>& carets = layout.GetCharacterPositions();
    entry.caretPositions.assign(carets.begin(), carets.end());
}

void BuildEntry(GUITextMeshCache::Entry& entry, Font& font)
{
    dynamic_array<UIVertex> vertices(kMemFont);
    // Truncated like the layout's own int setting; saturated for loaded values out of range.
    const int tabSize = FloatToIntSaturated(entry.tabSize);
    TextLayoutContext layout(entry.text, font, entry.color, entry.fontSize, Vector2f(entry.wrapWidth, FLT_MAX),
                             entry.richText, entry.fontStyle, entry.lineSpacing, entry.alignment, tabSize,
                             entry.pixelSnapping, 1.0f, 0, vertices);

    // The layout is given room for at most kMaxCharacters, however long the text is.
    const int characters = std::min(entry.text.length, TextLayoutContext::kMaxCharacters);
    const size_t indexCount = 6 * (size_t)characters;
    uint16_t stackIndices[kStackIndexBlocks * 8];
    uint16_t* heapIndices = nullptr;
    // The size in bytes is rounded up to 16-byte blocks: 165 characters need 1980 bytes, 124
    // blocks, and stay on the stack; 166 need 1992, 125 blocks, and go to the heap.
    if ((12 * (size_t)characters + 15) / 16 <= (size_t)kStackIndexBlocks)
        layout.SetInitialIndexBuffer(stackIndices, indexCount);
    else
    {
        heapIndices = static_cast<uint16_t*>(
            MallocWithLabel(indexCount * sizeof(uint16_t), 16, kMemFont, 0, __FILE__, __LINE__));
        layout.SetInitialIndexBuffer(heapIndices, indexCount);
    }

    layout.Prepare();
    layout.Layout();
    entry.bounds = layout.GetBounds();
    FillMesh(entry, layout, vertices);

    // Freed only after FillMesh, which still reads the layout's indices from this buffer.
    if (heapIndices != nullptr)
        FreeWithLabel(heapIndices, kMemFont);
}
} // namespace

GUITextMeshCache::Scope::Scope()
{
    ++GetState().depth;
}

GUITextMeshCache::Scope::~Scope()
{
    CacheState& state = GetState();
    // Only the outermost scope destroys what was put off; an inner one ending early must not pull
    // entries from under the code around it.
    if (--state.depth > 0)
        return;
    // Destroying may run code that opens scopes again; those see an empty list.
    std::vector<Entry*> pending;
    pending.swap(state.pending);
    for (Entry* entry : pending)
        DestroyEntryNow(entry);
}

// Returns null when the resource is missing or isn't a font. The class check is what makes the
// cast at the end valid.
Font* GUITextMeshCache::GetBuiltinFont()
{
    CacheState& state = GetState();
    if (state.builtinFontID != 0)
    {
        if (Font* font = PPtr<Font>(state.builtinFontID).Resolve())
            return font;
        state.builtinFontID = 0;
    }
    // Kept once found; asked again while there is none.
    Object* object = GetBuiltinResourceManager().GetResource(Font::ClassID, "Arial.ttf");
    if (object == nullptr || !Object::IsDerivedFrom(object->GetClassID(), Font::ClassID))
        return nullptr;
    state.builtinFontID = object->GetInstanceID();
    return static_cast<Font*>(object);
}

// The cache owns the returned entry. The scope in here ends on return, so a caller that uses the
// entry across code which may trim or clear the cache must hold a Scope of its own. The result is
// null only if no font is given and there is no built-in one.
GUITextMeshCache::Entry* GUITextMeshCache::Get(const UTF16String& text, Font* font, int anchor, int alignment,
                                               float wrapWidth, float tabSize, float lineSpacing, bool richText,
                                               bool pixelSnapping, ColorRGBA32 color, int fontSize, int fontStyle)
{
    Scope scope;
    if (font == nullptr)
        font = GetBuiltinFont();
    if (font == nullptr)
        return nullptr;
    bool warn = false;
    // Reset before the search, so that a static font's request with overrides shares the entry of
    // the same request without them.
    if (!font->IsDynamic() && (fontSize != 0 || fontStyle != 0))
    {
        warn = true;
        fontSize = 0;
        fontStyle = 0;
    }
    // Alignment 3 follows the anchor: anchor 5 gives 5 % 3 = 2. Since this is settled before the
    // search, the request finds the same entry as one that asks for alignment 2 outright.
    if (alignment == 3)
    {
        // The anchor's column; an anchor out of range (9 among them) counts as the left column.
        const int column = anchor >= 0 && anchor <= 8 ? anchor % 3 : 0;
        alignment = column;
    }

    CacheState& state = GetState();
    const int fontID = font->GetInstanceID();
    const int frame = GetPlayerFrameCount();
    for (Entry* entry : state.entries)
    {
        if (Matches(*entry, text, fontID, anchor, alignment, wrapWidth, tabSize, lineSpacing, richText, pixelSnapping,
                    color, fontSize, fontStyle))
        {
            // Marks the entry as used in this frame, which keeps it from the trim.
            entry->lastUsed = frame;
            return entry;
        }
    }

    // Logged only when an entry is built, so a text requested again each frame doesn't repeat the
    // message while its entry lives.
    if (warn)
        ErrorString("Font size and style overrides are only supported for dynamic fonts.");
    Entry* entry = NewObjectWithLabel<Entry>(kMemFont);
    entry->wrapWidth = wrapWidth;
    // Anchor 9 only has a meaning in the search; the entry itself is placed by the rectangle's top
    // left corner.
    entry->anchor = anchor == 9 ? 0 : anchor;
    entry->alignment = alignment;
    entry->lineSpacing = lineSpacing;
    entry->tabSize = tabSize;
    entry->richText = richText;
    entry->fontInstanceID = fontID;
    entry->fontSize = fontSize;
    entry->fontStyle = fontStyle;
    entry->color = color;
    entry->pixelSnapping = pixelSnapping;
    entry->text = text;
    entry->lastUsed = frame;
    BuildEntry(*entry, *font);
    // Added only once it is built, so a clear that runs during the layout can't take the
    // unfinished entry.
    state.entries.push_back(entry);
    return entry;
}

void GUITextMeshCache::DrawImmediate(Entry& entry, const ShaderChannelBindings& channels)
{
    Scope scope;
    entry.lastUsed = GetPlayerFrameCount();
    Mesh* mesh = entry.mesh;
    if (mesh == nullptr)
        return;
    const UInt32 vertexCount = mesh->GetVertexCount();
    const UInt32 indexCount = mesh->GetTotalIndexCount();
    if (vertexCount == 0 || indexCount == 0)
        return;
    DynamicVBO& buffer = GetGfxDevice().GetDynamicVBO();
    void* vertices = nullptr;
    uint16_t* indices = nullptr;
    if (!buffer.GetChunk(kUIVertexChannelMask, vertexCount, indexCount, kDrawIndexedTriangles, &vertices, &indices) ||
        vertices == nullptr || indices == nullptr)
        return;
    const VertexData& data = mesh->GetVertexData();
    StrideIterator<Vector3f> positions = data.MakeStrideIterator<Vector3f>(kChannelPosition);
    StrideIterator<ColorRGBA32> colors = data.MakeStrideIterator<ColorRGBA32>(kChannelColor);
    StrideIterator<Vector2f> uvs = data.MakeStrideIterator<Vector2f>(kChannelUV);
    if (positions.pointer == nullptr || colors.pointer == nullptr || uvs.pointer == nullptr)
    {
        // A chunk once obtained has to be given back even when nothing was written to it.
        buffer.ReleaseChunk(0, 0);
        return;
    }
    UIVertex* out = static_cast<UIVertex*>(vertices);
    for (UInt32 v = 0; v < vertexCount; ++v)
    {
        out[v].position = positions[v];
        out[v].color = colors[v];
        out[v].uv = uvs[v];
    }
    // The indices of all submeshes are copied and drawn as one chunk, so the split by material has
    // no effect here. The copy relies on the 16-bit indices that FillMesh stores.
    const dynamic_array<UInt8>& indexBuffer = mesh->GetIndexBuffer();
    std::memcpy(indices, indexBuffer.data(), (size_t)indexCount * sizeof(uint16_t));
    buffer.ReleaseChunk(vertexCount, indexCount);
    buffer.DrawChunk(channels);
}

// Horizontally only the rectangle counts, not the text's width; vertically the text's height does
// too. With y 10, height 40 and a text height of 20, the middle row starts at (10 + 50 - 20) / 2 =
// 20 and the bottom row at 30. An anchor outside 0 to 8 ignores the rectangle and gives zero.
Vector2f GUITextMeshCache::GetTextOffset(const Entry& entry, const Rectf& rect)
{
    const float x = rect.x;
    const float y = rect.y;
    const float w = rect.width;
    const float h = rect.height;
    const float textHeight = entry.bounds.height;
    float ox = 0.0f;
    float oy = 0.0f;
    switch (entry.anchor)
    {
    case 0: ox = x; oy = y; break;
    case 1: ox = x + w * 0.5f; oy = y; break;
    case 2: ox = x + w; oy = y; break;
    case 3: ox = x; oy = (y + (y + h) - textHeight) * 0.5f; break;
    case 4: ox = x + w * 0.5f; oy = (y + (y + h) - textHeight) * 0.5f; break;
    case 5: ox = x + w; oy = (y + (y + h) - textHeight) * 0.5f; break;
    case 6: ox = x; oy = y + h - textHeight; break;
    case 7: ox = (x + (x + w)) * 0.5f; oy = y + h - textHeight; break;
    case 8: ox = x + w; oy = y + h - textHeight; break;
    default: break;
    }
    return Vector2f(Snap(ox, entry.pixelSnapping), Snap(oy, entry.pixelSnapping));
}

// Any index is accepted: a negative one gives the first caret, and one past the end the last, so 9
// in a text with 4 carets gives caret 3.
Vector2f GUITextMeshCache::GetCursorPosition(const Entry& entry, const Rectf& rect, int index)
{
    const Vector2f offset = GetTextOffset(entry, rect);
    if (entry.caretPositions.empty())
        return offset;
    index = std::max(index, 0);
    index = std::min(index, entry.text.length);
    index = std::min(index, TextLayoutContext::kMaxCharacters);
    // The carets stop where the layout stopped.
    index = std::min(index, (int)entry.caretPositions.size() - 1);
    return offset + entry.caretPositions[(size_t)index];
}

// A binary search over the carets, which must run line by line downwards and from left to right
// within a line. The point is first made relative to the text's origin.
int GUITextMeshCache::GetCursorIndex(const Entry& entry, const Rectf& rect, const Vector2f& point)
{
    const Vector2f offset = GetTextOffset(entry, rect);
    const float dy = point.y - offset.y;
    const float dx = point.x - offset.x;
    Font* font = GetFont(entry);
    // With no font the height is 0, so no caret passes both line tests below and the search ends
    // on the last caret at or above the point.
    float lineHeight = font != nullptr ? font->GetLineSpacing(entry.fontSize) : 0.0f;
    lineHeight = Snap(lineHeight, entry.pixelSnapping);

    const dynamic_array<Vector2f>& carets = entry.caretPositions;
    const int count = (int)carets.size();
    int lo = 0;
    int hi = count - 1;
    while (lo <= hi)
    {
        const int mid = (lo + hi) / 2;
        const float y = carets[(size_t)mid].y;
        // A caret's line reaches from its y down to one line height below. With height 20 and dy
        // 30, a caret at y 0 is too early (0 <= 10), while one at y 20 is on the line.
        if (y <= dy - lineHeight)
        {
            lo = mid + 1;
            continue;
        }
        if (y > dy)
        {
            hi = mid - 1;
            continue;
        }
        const float x = carets[(size_t)mid].x;
        const int next = mid + 1 < count ? mid + 1 : mid;
        // The border between two carets lies halfway: for carets at x 0, 10 and 20, the middle one
        // takes dx from 5 to 15. At a line's end the neighbour is on another line, so a distant x
        // stands in and clicks well past the text still pick the last caret of that line.
        const float right = carets[(size_t)next].y == y ? (x + carets[(size_t)next].x) * 0.5f : (x + 10000.0f) * 0.5f;
        if (right < dx)
        {
            lo = mid + 1;
            continue;
        }
        const int previous = mid > 0 ? mid - 1 : mid;
        const float left =
            carets[(size_t)previous].y == y ? (x + carets[(size_t)previous].x) * 0.5f : (x - 10000.0f) * 0.5f;
        if (left > dx)
        {
            hi = mid - 1;
            continue;
        }
        return mid;
    }
    // No caret matched. Above the first line, or with no carets, hi is -1 and becomes 0; below the
    // last line it is still the last caret.
    return std::max(hi, 0);
}

// The entry's font may have been destroyed since the build, hence the lookup by ID. The result can
// still be null if there is no built-in font either.
Font* GUITextMeshCache::GetFont(const Entry& entry)
{
    if (Font* font = PPtr<Font>(entry.fontInstanceID).Resolve())
        return font;
    return GetBuiltinFont();
}

void GUITextMeshCache::Cleanup()
{
    CacheState& state = GetState();
    if (state.entries.empty())
        return;
    const int frame = GetPlayerFrameCount();
    // Backwards, so that an erase moves only entries already visited.
    for (size_t i = state.entries.size(); i-- > 0;)
    {
        Entry* entry = state.entries[i];
        // An entry last used in frame 10 is kept through frame 15 and goes at a trim in frame 16.
        if (frame - entry->lastUsed > kEntryLifetimeFrames)
        {
            state.entries.erase(state.entries.begin() + (std::ptrdiff_t)i);
            DestroyEntry(entry);
        }
    }
}

void GUITextMeshCache::Clear()
{
    CacheState& state = GetState();
    std::vector<Entry*> entries;
    // The shared list is empty before the first entry is destroyed, so code run by the destruction
    // can't find one that is about to go. Inside a scope the entries only move to the pending
    // list.
    entries.swap(state.entries);
    for (Entry* entry : entries)
        DestroyEntry(entry);
}

// This is the live list, not a copy: a Get that misses, a trim or a clear changes it and can
// invalidate iterators into it.
const std::vector<GUITextMeshCache::Entry*>& GUITextMeshCache::GetEntries()
{
    return GetState().entries;
}

void GUITextMeshCache::InstallPlayerLoopServices()
{
    PlayerLoopServices& services = GetPlayerLoopServices();
    services.textMeshCacheTrim = &GUITextMeshCache::Cleanup;
    services.textMeshCacheClear = &GUITextMeshCache::Clear;
}
