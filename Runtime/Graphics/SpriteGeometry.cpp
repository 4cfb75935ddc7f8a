/*
 * Converts a sprite's pixel rectangle into geometry in local units, with the pivot at the origin.
 * Outlines take the longest path: the rectangle is cut out of the texture's pixels, traced, and
 * the traced points are mapped to local units for the paths and the mesh. All outputs of one call
 * derive from the same traced set, so they agree with each other.
 */
#include "Runtime/Graphics/SpriteGeometry.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA.h"
#include "Runtime/Core/Shaders/VertexChannels.h"
#include "Runtime/Core/SpriteOutlines/SpriteOutline.h"
#include "Runtime/Graphics/Texture2D.h"

// The centre moves against the offset because the offset leads from the centre to the pivot. A 100
// x 50 rectangle with offset (10, 0) at 100 pixels per unit, placed at (0, 0), gets centre (-0.1,
// 0) and extent (0.5, 0.25). pixelsToUnits must not be 0.
void CalculateSpriteBounds(AABB& bounds, const SpriteData& sprite, float x, float y)
{
    const float p = sprite.pixelsToUnits;
    bounds.m_Center = Vector3f(x - sprite.offset.x / p, y - sprite.offset.y / p, 0.0f);
    bounds.m_Extent = Vector3f(sprite.rect.width / (2.0f * p), sprite.rect.height / (2.0f * p), 0.1f);
}

// Channels in the mask other than normal and tangent are ignored.
UInt32 GetSpriteVertexChannels(UInt32 channelMask)
{
    const UInt32 always = (1u << kVertexChannelPosition) | (1u << kVertexChannelColor) | (1u << kVertexChannelTexCoord0);
    const UInt32 optional = (1u << kVertexChannelNormal) | (1u << kVertexChannelTangent);
    return always | (channelMask & optional);
}

const SpriteRenderData& GetSpriteRenderData(const SpriteData& sprite)
{
    return sprite.renderData;
}

void GenerateSpriteOutlinePaths(const SpriteData& sprite, float detail, UInt8 alphaTolerance, int mode,
                                SpriteOutlinePaths& paths, int extrude)
{
    // The full function demands an index array, but with no vertex output requested it stays
    // unused.
    dynamic_array<UInt16> indices(kMemSprites);
    GenerateSpriteOutline(sprite.renderData.texture, sprite.pixelsToUnits, sprite.rect, sprite.offset, detail,
                          alphaTolerance, mode, extrude < 0 ? sprite.extrude : extrude, true, &paths, nullptr, indices,
                          nullptr, nullptr);
}

namespace
{
// Maps a pixel position in the copied region to local units: (cx, cy) is the pivot in region
// pixels, p the pixels per unit.
struct LocalSpace
{
    float cx, cy, p;
    Vector2f operator()(float px, float py) const { return Vector2f((px - cx) / p, (py - cy) / p); }
};
}

// Works in region pixels, counted from (x0, y0), until the results are written. The early returns
// leave all outputs untouched, so a caller that reuses its containers still finds the old contents
// there.
void GenerateSpriteOutline(PPtr<Texture2D> textureRef, float pixelsToUnits, const Rectf& rect, const Vector2f& offset,
                           float detail, UInt8 alphaTolerance, int mode, int extrude, bool holeDetection,
                           SpriteOutlinePaths* paths, dynamic_array<SpriteVertex>* vertices,
                           dynamic_array<UInt16>& indices, Rectf* bounds, SpriteOutlineTransform* transform)
{
    Texture2D* texture = textureRef;
    if (!texture)
        return;

    const int textureWidth = texture->GetDataWidth();
    const int textureHeight = texture->GetDataHeight();
    // The far edges are limited to the texture; the near ones too, so that a rectangle starting
    // left of or below the texture never reads before the pixel copy.
    const int x0 = std::max((int)std::floor(rect.x), 0);
    const int y0 = std::max((int)std::floor(rect.y), 0);
    // Near edges round down and far edges up, so partly covered pixels are included: x = 10.5 with
    // width 20 covers pixels 10 to 30.
    const int x1 = std::min((int)std::ceil(rect.x + rect.width), textureWidth);
    const int y1 = std::min((int)std::ceil(rect.y + rect.height), textureHeight);

    // A rectangle entirely outside the texture would give a negative size; 0 makes the tracing
    // below be skipped and the set stay empty.
    const int w = std::max(x1 - x0, 0);
    const int h = std::max(y1 - y0, 0);
    dynamic_array<ColorRGBA32> region(kMemSprites);
    {
        // Level 0 is read whole, and only the rectangle's rows are kept. The scope frees the full
        // copy before tracing starts.
        dynamic_array<ColorRGBA32> whole(kMemSprites);
        whole.resize_uninitialized((size_t)std::max(textureWidth, 0) * (size_t)std::max(textureHeight, 0));
        if (whole.empty() || !texture->GetPixels32(0, whole.data()))
        {
            ErrorString("Sprite outline generation failed - could not read texture pixel data. Did you forget to "
                        "make the texture readable?");
            return;
        }
        region.resize_uninitialized((size_t)w * (size_t)h);
        for (int row = 0; row < h; ++row)
            std::copy_n(whole.data() + (size_t)(y0 + row) * textureWidth + x0, w, region.data() + (size_t)row * w);
    }

    // The tracer's scale runs the other way: a detail of 0.25 is passed as 0.75. Negative values
    // go through unchanged, since they ask for automatic detail.
    const float tracerDetail = detail < 0.0f ? detail : 1.0f - std::clamp(detail, 0.0f, 1.0f);
    // At least one pixel of extrusion is used, even for 0 or a negative value; the sprite's
    // default is substituted only in GenerateSpriteOutlinePaths.
    const unsigned tracerExtrude = (unsigned)std::clamp(extrude, 1, 32);

    SpriteOutlineSet set;
    if (w > 0 && h > 0)
        GenerateSpriteOutlines(set, reinterpret_cast<const UInt8*>(region.data()), w, h, tracerDetail, alphaTolerance,
                               holeDetection, tracerExtrude, 1.0f, mode);

    // For a whole-pixel rectangle inside the texture the origin is the region's centre plus the
    // offset. With width 64, no offset and 100 pixels per unit, pixel 0 maps to -0.32 and pixel 64
    // to 0.32.
    const LocalSpace local{offset.x + w / 2.0f - (rect.x - x0), offset.y + h / 2.0f - (rect.y - y0), pixelsToUnits};

    // The inverse mapping, moved from the region to the texture. If that 64-pixel rectangle starts
    // at x = 32, the offset is 64, and -0.32 leads back to pixel 32.
    if (transform)
        *transform = SpriteOutlineTransform{pixelsToUnits, local.cx + rect.x, pixelsToUnits, local.cy + rect.y};

    if (paths)
    {
        // Earlier paths are removed even when nothing was traced, so an empty result means no
        // outline.
        paths->clear();
        for (int i = 0; i < (int)set.outlines.size(); ++i)
        {
            const SpriteOutline outline = GetOutlinePath(set, i);
            dynamic_array<Vector2f> path(kMemSprites);
            path.reserve(outline.points.size());
            for (const OutlinePoint& point : outline.points)
                path.push_back(local(point.position.x, point.position.y));
            paths->push_back(std::move(path));
        }
    }

    if (vertices)
    {
        std::vector<Vector2f> meshVertices;
        std::vector<int> meshIndices;
        TessellateOutlines(set, meshVertices, meshIndices);
        // An empty mesh leaves both arrays as the caller passed them.
        if (!meshIndices.empty())
        {
            // Reversed: the tessellator winds the other way round from the sprite meshes.
            indices.clear();
            indices.reserve(meshIndices.size());
            // Reversing the whole list turns each triangle and keeps its three indices together: 0
            // 1 2 3 4 5 becomes 5 4 3 2 1 0.
            for (auto it = meshIndices.rbegin(); it != meshIndices.rend(); ++it)
                indices.push_back((UInt16)*it);
            vertices->clear();
            vertices->reserve(meshVertices.size());
            for (const Vector2f& v : meshVertices)
            {
                const Vector2f position = local(v.x, v.y);
                // Texture coordinates are left at zero; only positions are computed here.
                vertices->push_back(SpriteVertex{Vector3f(position.x, position.y, 0.0f), Vector2f(0.0f, 0.0f)});
            }
        }
    }

    if (bounds)
    {
        // With no traced bounds the whole copied region is reported, in pixels and not in local
        // units.
        Rectf traced;
        *bounds = GetOutlinesBounds(set, traced) ? traced : Rectf(0.0f, 0.0f, (float)w, (float)h);
    }
}
