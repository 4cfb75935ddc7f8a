#pragma once
// Fitting one directional cascade: the orthographic light camera over the cascade's slice of the
// shadow range, with its centre snapped onto whole shadow-map texels.

class Light;
struct MinMaxAABB;
struct ShadowCascadeInfo;
struct ShadowRenderContext;

// tileWidth and tileHeight: the cascade's size in the map, in pixels.
void FitDirectionalCascade(const ShadowRenderContext& context, const Light& light, int cascade,
                           const MinMaxAABB& casterBounds, const MinMaxAABB& receiverBounds, int tileWidth,
                           int tileHeight, ShadowCascadeInfo& outCascade);
// Scale and offset of x, y and z by 0.5: clip space into texture space.
void GetShadowTextureBiasMatrix(class Matrix4x4f& out);
