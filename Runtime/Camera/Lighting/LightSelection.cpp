/*
 * Ranks the lights that can touch an object and writes them, as plain bytes, into a shared buffer
 * for the shaders' light setup. SortLightsByImportance gives the order on which both selection
 * functions depend. SelectForwardLights hands out the main, per-pixel and per-vertex roles in that
 * order, folds leftovers into spherical harmonics through AddLightToSH, and computes blend factors
 * that soften the change when lights swap roles. The records hold pointers into the ActiveLights
 * list, so that list must stay alive and unmoved while the buffer is read.
 */
#include "Runtime/Camera/Lighting/LightSelection.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightCulling.h"
#include "Runtime/Camera/Lighting/LightProbes.h"
#include "Runtime/Core/Math/ActiveColorSpace.h"
#include "Runtime/Core/Math/ColorSpaceConversion.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr int kMaxForwardVertexLights = 4;
constexpr int kMaxVertexLitLights = 8;

// A render mode outside the three known ones counts as automatic.
int EffectiveRenderMode(int mode)
{
    return (mode >= 0 && mode <= 2) ? mode : kLightRenderAuto;
}

// The bonus is meant to outweigh ordinary brightness, so mode 1 sorts ahead of automatic lights
// and mode 2 behind them. The blend code relies on the same 1000 to notice neighbours of different
// modes.
float RenderModeBonus(int mode)
{
    static const float kBonus[3] = {0.0f, 1000.0f, -1000.0f};
    return kBonus[EffectiveRenderMode(mode)];
}

// Copies raw bytes, so T must be trivially copyable. Growing the buffer may move it, which is why
// the selection functions return offsets rather than pointers.
template <class T>
void AppendBytes(dynamic_array<UInt8>& buffer, const T& value)
{
    const size_t offset = buffer.size();
    buffer.resize_uninitialized(offset + sizeof(T));
    std::memcpy(buffer.data() + offset, &value, sizeof(T));
}

int MaxFixedFunctionLights(int count)
{
    return std::min(std::min(GetGraphicsCaps().maxLights, kMaxVertexLitLights), count);
}
}  // namespace

void SortLightsByImportance(dynamic_array<LightImportance>& out, const int32_t* lightIndices, int count,
                            const ActiveLights& lights, const Vector3f& objectCenter)
{
    out.resize_uninitialized(count);
    for (int i = 0; i < count; ++i)
    {
        // The entry's light is dereferenced unchecked, so entries whose light was forgotten must
        // not be in the index list.
        const Light& light = *lights.lights[lightIndices[i]].light;
        const ColorRGBAf& c = light.GetColor();
        float importance = light.GetIntensity() * (0.3f * c.r + 0.59f * c.g + 0.11f * c.b);
        if (light.GetType() == kLightDirectional)
        {
            // A white directional light of intensity 0.5 ranks at 0.5 without shadows and at 8
            // with them.
            if (light.GetShadows().m_Type != 0)
                importance *= 16.0f;
        }
        else
            importance *= light.GetAttenuationForSqrDistance(SqrMagnitude(objectCenter - light.GetWorldPosition()));
        // Added after the attenuation so that distance cannot shrink the bonus.
        importance += RenderModeBonus(light.GetRenderMode());
        out[i] = LightImportance{lightIndices[i], importance};
    }
    std::sort(out.begin(), out.end(),
              [](const LightImportance& a, const LightImportance& b) { return a.importance > b.importance; });
}

size_t SelectVertexLitLights(dynamic_array<UInt8>& buffer, const int32_t* lightIndices, int count,
                             const ActiveLights& lights, const LightSelectObject& object)
{
    dynamic_array<LightImportance> sorted(kMemTempAlloc);
    SortLightsByImportance(sorted, lightIndices, count, lights, object.worldBounds.GetCenter());
    const int n = MaxFixedFunctionLights(count);
    const size_t offset = buffer.size();
    AppendBytes(buffer, VertexLitLights{n, 0});
    for (int i = 0; i < n; ++i)
        AppendBytes(buffer, &lights.lights[sorted[i].index]);
    return offset;
}

// The order of steps matters: roles are given out first, then the last pixel light is blended,
// then the last vertex light, then probes are added, and the block is copied into the buffer only
// once its fields are final.
size_t SelectForwardLights(dynamic_array<UInt8>& buffer, const int32_t* lightIndices, int count,
                           const ActiveLights& lights, const LightSelectObject& object,
                           const ForwardLightsOptions& options)
{
    const bool usesProbes = object.useLightProbes && options.lightProbes && options.lightProbes->GetTetrahedronCount() >= 1;
    int considered = count;
    // Off-screen lights form the last groups of the list and the indices arrive group by group, so
    // the first off-screen entry ends the usable range. The vertex-lit pass keeps them.
    if (!options.vertexLitPass)
        for (int i = 0; i < count; ++i)
            if (lights.lights[lightIndices[i]].isOffscreen)
            {
                considered = i;
                break;
            }
    dynamic_array<LightImportance> sorted(kMemTempAlloc);
    SortLightsByImportance(sorted, lightIndices, considered, lights, object.worldBounds.GetCenter());

    ForwardLightsBlock block;
    std::memset(block.sh, 0, sizeof(block.sh));
    block.mainLight = nullptr;
    block.numAddLights = 0;
    block.numVertexLights = 0;
    block.lastAddLightBlend = 1.0f;
    block.lastVertexLightBlend = 1.0f;
    // Up to 64 pixel lights stay on the stack and further ones spill into manyAddLights.
    // vertexLights has one slot beyond the limit for the light pushed in at the front during
    // blending.
    const ActiveLight* addLights[64];
    const ActiveLight* vertexLights[kMaxForwardVertexLights + 1];
    dynamic_array<const ActiveLight*> manyAddLights(kMemTempAlloc);

    // Pixel pointers go before vertex pointers, the order GetLights promises to readers.
    auto finish = [&]() {
        const size_t offset = buffer.size();
        AppendBytes(buffer, block);
        for (int i = 0; i < block.numAddLights; ++i)
            AppendBytes(buffer, i < 64 ? addLights[i] : manyAddLights[i - 64]);
        for (int i = 0; i < block.numVertexLights; ++i)
            AppendBytes(buffer, vertexLights[i]);
        return offset;
    };

    // This pass uses no main light, ambient or probes. Its count can reach 8, more than
    // vertexLights holds, so the pointers go straight into the buffer.
    if (options.vertexLitPass)
    {
        const int n = MaxFixedFunctionLights(considered);
        const size_t offset = buffer.size();
        block.numVertexLights = n;
        AppendBytes(buffer, block);
        for (int i = 0; i < n; ++i)
            AppendBytes(buffer, &lights.lights[sorted[i].index]);
        return offset;
    }

    if (lights.hasMainLight && !lights.lights.empty())
    {
        const ActiveLight& first = lights.lights[0];
        // A probe-lit object whose light is baked for it already gets that light from the probes.
        const bool bakedIntoProbes = usesProbes && !options.dualLightmaps && first.lightmappingForRender == 1;
        if ((first.cullingMask & object.layerMask) != 0 && !first.hasCookie && !bakedIntoProbes)
            block.mainLight = &first;
    }
    // The constant basis function is 0.282095, and 0.282095 x 3.5449077 is 1, so evaluating the
    // constant term gives back the ambient colour.
    for (int c = 0; c < 3; ++c)
        block.sh[0][c] = (&options.ambient.r)[c] * 3.5449077f;

    int lastAutoPixel = -1;
    for (int p = 0; p < considered; ++p)
    {
        const ActiveLight& light = lights.lights[sorted[p].index];
        const bool bakedIntoLightmap = options.lightmapped && light.lightmappingForRender == 0;
        if (sorted[p].index == 0 && block.mainLight == &light && !bakedIntoLightmap)
            continue;
        const int mode = EffectiveRenderMode(light.renderMode);
        // With no main light yet, the first suitable directional light in sorted order takes the
        // role, which makes it the most important one.
        if (!block.mainLight && light.type == kLightDirectional && mode != kLightRenderNotImportant &&
            !light.hasCookie && !bakedIntoLightmap)
        {
            block.mainLight = &light;
            continue;
        }
        // Important lights are per-pixel even beyond pixelLightCount, yet they use up its places.
        // With a count of 2, one important light leaves room for one automatic light.
        const bool pixelCandidate = mode == kLightRenderImportant ||
                                    (mode == kLightRenderAuto && block.numAddLights < options.pixelLightCount);
        if (pixelCandidate && !options.noAdditivePass)
        {
            if (block.numAddLights < 64)
                addLights[block.numAddLights] = &light;
            else
                manyAddLights.push_back(&light);
            ++block.numAddLights;
            // Remembers the automatic light that filled the last place, the one liable to swap
            // with the next in rank as the object or lights move.
            if (mode == kLightRenderAuto && block.numAddLights == options.pixelLightCount)
                lastAutoPixel = p;
            continue;
        }
        // A lightmapped object gets no per-vertex or spherical-harmonics share from the remaining
        // lights.
        if (options.lightmapped)
            continue;
        // Directional lights never take a vertex slot here, and once four slots are full the other
        // lights go to the harmonics as well.
        if (light.type == kLightDirectional || block.numVertexLights == kMaxForwardVertexLights)
            AddLightToSH(object, light, block.sh, 1.0f);
        else
            vertexLights[block.numVertexLights++] = &light;
    }
    // Taken before the blending below, which lists one pixel light a second time as a vertex
    // light; counting it twice would shift k.
    const int pixelAndVertex = block.numAddLights + block.numVertexLights;

    bool droppedVertexLight = false;
    const int E = lastAutoPixel;
    // Blending needs a neighbour in rank on both sides, and a gap of 1000 or more means the
    // neighbours differ in render mode, where no gradual swap is wanted.
    if (E >= 1 && E < considered - 1 && sorted[E - 1].importance - sorted[E + 1].importance < 1000.0f)
    {
        // Importances 5, 3 and 1 give 2 / 4.001, about 0.5. The factor falls to 0 as the light
        // sinks to the rank of the one after it, and the small constant keeps equal importances
        // from dividing by zero.
        block.lastAddLightBlend = std::clamp((sorted[E].importance - sorted[E + 1].importance) /
                                                 (sorted[E - 1].importance - sorted[E + 1].importance + 0.001f),
                                             0.0f, 1.0f);
        if (!options.lightmapped)
        {
            // The light keeps its per-pixel role at the reduced strength and is also given a
            // cheaper one: a directional light adds the missing part to the harmonics, another
            // type goes to the front of the vertex lights.
            const ActiveLight& light = lights.lights[sorted[E].index];
            if (light.type == kLightDirectional)
                AddLightToSH(object, light, block.sh, 1.0f - block.lastAddLightBlend);
            else
            {
                // Shifting runs from the back so that no pointer is overwritten before it has
                // moved; with four lights present the last lands in the spare slot and falls
                // outside the count.
                for (int i = block.numVertexLights; i > 0; --i)
                    vertexLights[i] = vertexLights[i - 1];
                vertexLights[0] = &light;
                if (++block.numVertexLights > kMaxForwardVertexLights)
                {
                    block.numVertexLights = kMaxForwardVertexLights;
                    droppedVertexLight = true;
                }
            }
        }
    }

    if (block.numVertexLights >= 1)
    {
        block.lastVertexLightBlend = 1.0f;
        // With 2 pixel and 4 vertex lights k is 5, or 4 when a light was pushed out. Without a
        // neighbour on both sides the factor stays 1.
        const int k = pixelAndVertex - (droppedVertexLight ? 2 : 1);
        if (k >= 1 && k < considered - 1 && sorted[k - 1].importance - sorted[k + 1].importance < 1000.0f)
            block.lastVertexLightBlend = std::clamp((sorted[k].importance - sorted[k + 1].importance) /
                                                        (sorted[k - 1].importance - sorted[k + 1].importance + 0.001f),
                                                    0.0f, 1.0f);
    }

    if (usesProbes)
    {
        float probe[kLightProbeCoefficientCount];
        float weights[4];
        float t = 0.0f;
        // Starting at -1 makes the lookup begin from the renderer's remembered cell. If no cell is
        // found the probe values are all zero and the sums below change nothing.
        int tetIndex = -1;
        LightProbes::GetInterpolatedProbe(*options.lightProbes, object.lightProbePosition, object.lightProbeTetIndex,
                                          probe, tetIndex, weights, t);
        for (int n = 0; n < 9; ++n)
            for (int c = 0; c < 3; ++c)
                block.sh[n][c] += probe[n * 3 + c];
    }
    return finish();
}

// Adds to sh rather than setting it, so calls accumulate; weight lets a caller add just a share of
// the light.
void AddLightToSH(const LightSelectObject& object, const ActiveLight& active, float sh[9][3], float weight)
{
    const Light& light = *active.light;
    const Vector3f center = object.worldBounds.GetCenter();
    Vector3f dir(0, 0, 0);
    float intensity = light.GetIntensity();
    // The direction points towards the light, hence the negated forward axis.
    if (light.GetType() == kLightDirectional)
        dir = -light.GetLocalToWorldMatrix().GetAxisZ();
    else
    {
        const Vector3f toLight = light.GetWorldPosition() - center;
        const float length = Magnitude(toLight);
        // A light at the object's centre has no usable direction, so dir stays zero rather than
        // being divided by almost nothing.
        if (length > 0.00001f)
            dir = toLight / length;
        // The object's squared size serves as the smallest squared distance, which stops a light
        // close to or inside a large object from becoming too bright. A light whose range is
        // smaller than the object is dimmed as well: range 1 against a squared size of 4 leaves a
        // quarter.
        const float s2 = SqrMagnitude(object.localBounds.GetExtent() * object.scale);
        const float range2 = light.GetRange() * light.GetRange();
        if (range2 < s2)
            intensity *= range2 / s2;
        intensity *= light.GetAttenuationForSqrDistance(std::max(SqrMagnitude(toLight), s2));
    }
    ColorRGBAf color = light.GetColor();
    if (GetActiveColorSpace() == kLinearColorSpace)
        color = GammaToLinearSpace(color);
    const float x = dir.x, y = dir.y, z = dir.z;
    // The nine real spherical-harmonics functions of bands 0 to 2, in the order the probe
    // coefficients must share because both are summed into sh. For dir (0, 0, 1) the only nonzero
    // entries are 0.282095, 0.488603 at index 2 and about 0.6308 at index 6.
    const float basis[9] = {0.282095f,         -0.488603f * y,    0.488603f * z,
                            -0.488603f * x,    1.092548f * x * y, -1.092548f * y * z,
                            0.946175f * (z * z - 1.0f / 3.0f), -1.092548f * x * z, 0.546274f * (x * x - y * y)};
    const float channels[3] = {color.r, color.g, color.b};
    for (int c = 0; c < 3; ++c)
    {
        const float k = channels[c] * intensity * 2.0f * weight * 2.956793f;
        for (int n = 0; n < 9; ++n)
            sh[n][c] += k * basis[n];
    }
}
