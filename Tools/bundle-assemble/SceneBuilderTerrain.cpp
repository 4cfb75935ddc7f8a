/*
 * Builds the terrain part of a scene from its JSON description, checking each value before it is
 * used and reporting a bad one through m_Description.Fail with its path in the description. The
 * heightmap comes first, then splat layers and their alpha maps, then trees and grass, because
 * rows of trees are stood on the finished heights. Textures and prefabs are looked up by name in
 * m_Textures and m_Prefabs, so those maps must be filled beforehand. A terrain enters m_Terrains
 * only after all its parts have succeeded, and the check of a scene's terrain settings looks names
 * up there.
 */
#include "Tools/bundle-assemble/SceneBuilder.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Graphics/ImageReference.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/TerrainCollider.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/TerrainData.h"

namespace SceneBuilding
{
// The world height of a terrain description's formula at (x, z) from the terrain's corner:
// base + w * sum of amplitude * sin(2 pi x / wavelength x) * sin(2 pi z / wavelength z), where
// w rises smoothly from 0 within the flat patch's radius of its centre to 1 at twice that.
struct HeightFormula
{
    // In world units, like the amplitudes. With no waves the formula is this constant, so a
    // terrain without a "height" entry is level at 0.
    float base = 0;
    struct Wave
    {
        // At divides by both wavelengths, so neither may be 0; FormulaFrom lets only values above
        // 0 in.
        float amplitude, wavelengthX, wavelengthZ;
    };
    std::vector<Wave> waves;
    // Guards the division by flatRadius in At: while it is false the radius may stay 0.
    bool flat = false;
    float flatX = 0, flatZ = 0, flatRadius = 0;

    // Takes world distances, not sample indices. With base 5 and one wave of amplitude 2 and
    // wavelengths 40 and 40, the point (10, 10) is a quarter wave along both axes, so both sines
    // are 1 and the height is 7; inside a flat patch it would be 5.
    double At(double x, double z) const
    {
        double weight = 1.0;
        if (flat)
        {
            const double d = std::hypot(x - flatX, z - flatZ);
            // For a radius of 10, distances of 10, 15 and 20 give t = 0, 0.5 and 1. The clamp
            // holds t at 0 inside the patch and at 1 beyond twice the radius.
            const double t = std::clamp((d - flatRadius) / flatRadius, 0.0, 1.0);
            // This cubic has zero slope at t = 0 and t = 1, so the ground leaves the patch and
            // meets the waves without a crease. At t = 0.5 it gives 0.5.
            weight = t * t * (3.0 - 2.0 * t);
        }
        double sum = 0.0;
        for (const Wave& wave : waves)
            sum += wave.amplitude * std::sin(2.0 * kPi * x / wave.wavelengthX) *
                   std::sin(2.0 * kPi * z / wave.wavelengthZ);
        // Only the waves are weighted: the patch lies at the base height, not at 0.
        return base + weight * sum;
    }
    static constexpr double kPi = 3.14159265358979323846;
};

// Adds to the formula it is given, which should hold its defaults: "base", "waves" and "flat" may
// each be missing. On false the formula may be partly filled, and Terrains then drops it with the
// entry.
bool SceneBuilder::FormulaFrom(const json& entry, const std::string& where, HeightFormula& formula)
{
    if (!entry.is_object())
        return m_Description.Fail(where, "must be an object");
    if (!OptionalNumber(entry, "base", where, formula.base))
        return false;
    if (entry.contains("waves"))
    {
        const json& waves = entry["waves"];
        if (!waves.is_array())
            return m_Description.Fail(where + ".waves", "must be a list");
        for (size_t i = 0; i < waves.size(); ++i)
        {
            const std::string at = where + ".waves[" + std::to_string(i) + "]";
            float amplitude = 0, lengths[2];
            if (!m_Description.Number(waves[i], "amplitude", at, amplitude) || !waves[i].contains("wavelength") ||
                !m_Description.Floats(waves[i]["wavelength"], at + ".wavelength", 2, lengths))
                return m_Description.Fail(at, "needs an amplitude and a wavelength [x, z]");
            // Written as "not above 0" rather than "0 or less" so that a NaN is turned down as
            // well.
            if (!(lengths[0] > 0) || !(lengths[1] > 0))
                return m_Description.Fail(at + ".wavelength", "must be above 0");
            formula.waves.push_back({amplitude, lengths[0], lengths[1]});
        }
    }
    if (entry.contains("flat"))
    {
        const json& flat = entry["flat"];
        float center[2];
        if (!flat.is_object() || !flat.contains("center") ||
            !m_Description.Floats(flat["center"], where + ".flat.center", 2, center) ||
            !m_Description.Number(flat, "radius", where + ".flat", formula.flatRadius))
            return m_Description.Fail(where + ".flat", "needs a center [x, z] and a radius");
        if (!(formula.flatRadius > 0))
            return m_Description.Fail(where + ".flat.radius", "must be above 0");
        // Set only once the radius is known to be above 0, which At relies on.
        formula.flat = true;
        formula.flatX = center[0];
        formula.flatZ = center[1];
    }
    return true;
}

// Terrain assets: a heightmap of 16 x 2^levels + 1 samples a side from the height formula, with
// its patch errors and bounds, splat layers of the description's textures with their alpha maps
// (the first layer at full weight) and tree prototypes of its prefabs.
bool SceneBuilder::Terrains(const json& root)
{
    return Entries(root, "terrains", [&](const json& entry, const std::string& where) {
        std::string name;
        float levels = 0, scale[3];
        if (!entry.is_object() || !m_Description.Text(entry, "name", where, name) ||
            !m_Description.Number(entry, "levels", where, levels) || !entry.contains("scale") ||
            !m_Description.Floats(entry["scale"], where + ".scale", 3, scale))
            return m_Description.Fail(where, "needs a name, levels and a scale [x, y, z]");
        // The whole-number check makes the later int conversion exact, and the upper limit bounds
        // the heightmap at 4097 samples a side.
        if (levels != std::floor(levels) || levels < 0 || levels > 8)
            return m_Description.Fail(where + ".levels", "must be a whole number of 0 to 8");
        if (!(scale[0] > 0) || !(scale[1] > 0) || !(scale[2] > 0))
            return m_Description.Fail(where + ".scale", "must be above 0 on every axis");
        HeightFormula formula;
        if (entry.contains("height") && !FormulaFrom(entry["height"], where + ".height", formula))
            return false;
        auto* terrain = Asset<TerrainData>(kMemTerrain);
        terrain->SetName(name.c_str());
        const int level = int(levels);
        // Level 0 gives 17 samples, level 3 gives 129. The extra one closes the last interval: 16
        // intervals have 17 ends.
        const int side = 16 * (1 << level) + 1;
        Heightmap& heightmap = terrain->GetHeightmap();
        // The x and z scales are the distance between neighbouring samples, and y is the height a
        // full sample stands for. At level 0 an x scale of 2 makes the terrain 16 * 2 = 32 units
        // wide.
        heightmap.SetResolution(side, side, level, Vector3f(scale[0], scale[1], scale[2]));
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
            {
                // Sample indices become world positions for the formula, and its world height
                // becomes a fraction of the y scale.
                const double h = formula.At(double(scale[0]) * x, double(scale[2]) * z) / double(scale[1]);
                // z runs fastest: with 17 samples a side, x = 2 and z = 3 is element 3 + 2 * 17 =
                // 37. A height of 50 under a y scale of 200 is 0.25, stored as lround(8191.5) =
                // 8192. Heights beyond the y scale in either direction are cut off at it, which
                // also keeps the value within SInt16.
                heightmap.GetHeights()[size_t(z) + size_t(x) * size_t(side)] =
                    SInt16(std::lround(std::clamp(h, -1.0, 1.0) * 32766.0));
            }
        // Derived from the samples, so it has to follow the loop that writes them; code that
        // changes heights later must call it again.
        heightmap.RecomputePatchErrorsAndBounds();
        SplatDatabase& splats = terrain->GetSplatDatabase();
        float alphamap = 64, basemap = 64;
        if (!OptionalNumber(entry, "alphamapResolution", where, alphamap) ||
            !OptionalNumber(entry, "basemapResolution", where, basemap))
            return false;
        // Checked while still floats, so that the conversions to int below stay in range.
        if (alphamap < 1 || alphamap > 2048 || basemap < 1 || basemap > 2048)
            return m_Description.Fail(where, "alpha map and basemap resolutions must lie in 1..2048");
        splats.SetAlphamapResolution(int(alphamap));
        splats.SetBaseMapResolution(int(basemap));
        const json& layers = List(entry, "splats");
        for (size_t s = 0; s < layers.size(); ++s)
        {
            const std::string at = where + ".splats[" + std::to_string(s) + "]";
            // The checks for presence and type come first because reading a missing key or
            // converting a non-string is an error in the JSON library. Both cases end as end(),
            // the same as an unknown name, and share one message.
            auto found = layers[s].contains("texture") && layers[s]["texture"].is_string()
                             ? m_Textures.find(layers[s]["texture"].get<std::string>())
                             : m_Textures.end();
            if (found == m_Textures.end())
                return m_Description.Fail(at + ".texture", "must name a texture of the description");
            SplatPrototype layer;
            layer.texture = PPtr<Texture2D>(found->second->GetInstanceID());
            // The tiling of a layer that gives none: 15 by 15 without an offset.
            float size[2] = {15, 15}, offset[2] = {0, 0};
            if ((layers[s].contains("tileSize") && !m_Description.Floats(layers[s]["tileSize"], at + ".tileSize", 2, size)) ||
                (layers[s].contains("tileOffset") &&
                 !m_Description.Floats(layers[s]["tileOffset"], at + ".tileOffset", 2, offset)))
                return false;
            if (!(size[0] > 0) || !(size[1] > 0))
                return m_Description.Fail(at + ".tileSize", "must be above 0");
            layer.tileSize = Vector2f(size[0], size[1]);
            layer.tileOffset = Vector2f(offset[0], offset[1]);
            splats.GetSplatPrototypes().push_back(layer);
        }
        // The alpha maps, four layers each: the first layer at full weight. The application makes
        // missing ones only outside a threaded load, so the asset brings its own.
        const size_t maps = (splats.GetSplatPrototypes().size() + 3) / 4;
        // The count is rounded up: no layers need no map, 1 to 4 layers need one, and 5 need two.
        for (size_t m = 0; m < maps; ++m)
        {
            auto* alpha = Asset<Texture2D>(kMemTexture);
            alpha->SetName(("SplatAlpha " + std::to_string(m)).c_str());
            // Hides the heightmap's side declared further up: within this loop it means the alpha
            // map's resolution.
            const int side = int(alphamap);
            if (!alpha->InitTexture(side, side, kTexFormatARGB32, 1, 1))
                return m_Description.Fail(where, "could not make its alpha map");
            ImageReference image;
            if (!alpha->GetImageReference(&image, 0, 0))
                return m_Description.Fail(where, "could not fill its alpha map");
            // ARGB32: alpha, red, green, blue.
            for (int y = 0; y < side; ++y)
                for (int x = 0; x < side; ++x)
                {
                    // Each row is found through GetRowPtr rather than computed from the width, so
                    // the loop does not depend on how rows are spaced in memory.
                    UInt8* pixel = image.GetRowPtr(y) + 4 * x;
                    pixel[0] = 0;
                    // Red of map 0 is the first layer's weight. The other channels, and the whole
                    // of later maps, stay 0, so the weights at a pixel add up to one full layer.
                    pixel[1] = m == 0 ? 255 : 0;
                    pixel[2] = 0;
                    pixel[3] = 0;
                }
            // Has to come after the pixels are written, since it works from them.
            alpha->RebuildMipMap();
            alpha->SetWrapMode(1);
            // The order matters: map m carries the weights of layers 4m to 4m + 3.
            splats.GetAlphaTextures().push_back(PPtr<Texture2D>(alpha->GetInstanceID()));
        }
        TreeDatabase& trees = terrain->GetTreeDatabase();
        const json& prototypes = List(entry, "treePrototypes");
        for (size_t t = 0; t < prototypes.size(); ++t)
        {
            const std::string at = where + ".treePrototypes[" + std::to_string(t) + "]";
            auto found = prototypes[t].contains("prefab") && prototypes[t]["prefab"].is_string()
                             ? m_Prefabs.find(prototypes[t]["prefab"].get<std::string>())
                             : m_Prefabs.end();
            if (found == m_Prefabs.end())
                return m_Description.Fail(at + ".prefab", "must name a prefab of the description");
            TreePrototype prototype;
            prototype.prefab = PPtr<Corva::GameObject>(found->second->GetInstanceID());
            // Trees refer to prototypes by position in this list, so the description's order is
            // kept and a prefab named twice takes two places.
            trees.GetTreePrototypes().push_back(prototype);
        }
        const json& instances = List(entry, "trees");
        for (size_t t = 0; t < instances.size(); ++t)
        {
            const std::string at = where + ".trees[" + std::to_string(t) + "]";
            float position[3];
            float prototype = 0;
            if (!instances[t].contains("position") ||
                !m_Description.Floats(instances[t]["position"], at + ".position", 3, position) ||
                !OptionalNumber(instances[t], "prototype", at, prototype))
                return false;
            // A tree without a "prototype" uses 0. If the terrain has no prototypes even 0 is out
            // of range, so trees cannot be placed without one.
            if (prototype != std::floor(prototype) || prototype < 0 || prototype >= float(prototypes.size()))
                return m_Description.Fail(at + ".prototype", "must be the index of a tree prototype");
            TreeInstance tree;
            // The position is stored as given, its height included, whereas TreeGridFrom reads the
            // height off the heightmap.
            tree.position = Vector3f(position[0], position[1], position[2]);
            tree.index = int(prototype);
            // Where a scale is not given, the tree keeps the value TreeInstance starts with.
            if (!OptionalNumber(instances[t], "widthScale", at, tree.widthScale) ||
                !OptionalNumber(instances[t], "heightScale", at, tree.heightScale))
                return false;
            trees.GetInstances().push_back(tree);
        }
        // Needs the heights written and the prototypes known. Its trees are added after the ones
        // listed singly.
        if (entry.contains("treeGrid") &&
            !TreeGridFrom(entry["treeGrid"], where + ".treeGrid", prototypes.size(), heightmap, trees))
            return false;
        if (entry.contains("details") && !DetailsFrom(entry["details"], where + ".details", terrain->GetDetailDatabase()))
            return false;
        // Insertion fails on a name already taken, so the earlier terrain of that name is not
        // replaced.
        if (!m_Terrains.insert({name, terrain}).second)
            return m_Description.Fail(where + ".name", "must be a name no other terrain has, got '" + name + "'");
        return true;
    });
}

// Rows of trees: count[0] x count[1] of one prototype evenly from "from" to "to" (normalised
// x and z over the terrain), standing on the heightmap, all of one width and height scale.
bool SceneBuilder::TreeGridFrom(const json& grid, const std::string& where, size_t prototypeCount, const Heightmap& heightmap,
                                TreeDatabase& trees)
{
    float from[2], to[2], count[2], prototype = 0, width = 1, height = 1;
    if (!grid.is_object() || !grid.contains("from") || !grid.contains("to") || !grid.contains("count") ||
        !m_Description.Floats(grid["from"], where + ".from", 2, from) ||
        !m_Description.Floats(grid["to"], where + ".to", 2, to) ||
        !m_Description.Floats(grid["count"], where + ".count", 2, count))
        return m_Description.Fail(where, "needs from [x, z], to [x, z] and count [columns, rows]");
    if (!OptionalNumber(grid, "prototype", where, prototype) || !OptionalNumber(grid, "widthScale", where, width) ||
        !OptionalNumber(grid, "heightScale", where, height))
        return false;
    if (prototype != std::floor(prototype) || prototype < 0 || prototype >= float(prototypeCount))
        return m_Description.Fail(where + ".prototype", "must be the index of a tree prototype");
    for (int axis = 0; axis < 2; ++axis)
    {
        // At most 200 on each axis, so one grid adds no more than 40,000 trees.
        if (count[axis] != std::floor(count[axis]) || count[axis] < 1 || count[axis] > 200)
            return m_Description.Fail(where + ".count", "must be whole numbers of 1 to 200");
        // "from" may be larger than "to" on an axis; the trees then run the other way.
        if (!(from[axis] >= 0 && from[axis] <= 1 && to[axis] >= 0 && to[axis] <= 1))
            return m_Description.Fail(where, "from and to must lie on the terrain (0..1)");
    }
    const int columns = int(count[0]), rows = int(count[1]);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column)
        {
            TreeInstance tree;
            // Dividing by one less than the count puts the first and last trees exactly on the
            // ends: 5 columns from 0.1 to 0.9 stand at 0.1, 0.3, 0.5, 0.7 and 0.9. A single column
            // would divide by 0, so it stands at "from".
            const float u = columns > 1 ? float(column) / float(columns - 1) : 0.0f;
            const float v = rows > 1 ? float(row) / float(rows - 1) : 0.0f;
            const float x = from[0] + (to[0] - from[0]) * u, z = from[1] + (to[1] - from[1]) * v;
            // The interpolated height is divided by the terrain's full height because tree
            // positions are normalised on all three axes: 50 on a terrain 200 high is stored as
            // 0.25.
            tree.position = Vector3f(x, heightmap.GetInterpolatedHeight(x, z) / heightmap.GetSize().y, z);
            tree.index = int(prototype);
            tree.widthScale = width;
            tree.heightScale = height;
            trees.GetInstances().push_back(tree);
        }
    return true;
}

// One grass layer of the description's texture: patchCount x patchCount patches of samples x
// samples counts, "count" in every sample inside each area (normalised from/to over the
// terrain) and none elsewhere.
bool SceneBuilder::DetailsFrom(const json& details, const std::string& where, DetailDatabase& database)
{
    // Used where the description is silent: 4 x 4 patches of 8 x 8 samples make a grid of 32 x 32.
    // Colours are given in the range 0 to 255, so these are opaque white.
    float patchCount = 4, samples = 8, width[2] = {1, 1}, height[2] = {1, 1}, healthy[4] = {255, 255, 255, 255},
          dry[4] = {255, 255, 255, 255};
    if (!details.is_object() || !details.contains("texture") || !details["texture"].is_string())
        return m_Description.Fail(where + ".texture", "must name a texture of the description");
    auto texture = m_Textures.find(details["texture"].get<std::string>());
    if (texture == m_Textures.end())
        return m_Description.Fail(where + ".texture", "must name a texture of the description");
    if (!OptionalNumber(details, "patchCount", where, patchCount) || !OptionalNumber(details, "samples", where, samples) ||
        (details.contains("width") && !m_Description.Floats(details["width"], where + ".width", 2, width)) ||
        (details.contains("height") && !m_Description.Floats(details["height"], where + ".height", 2, height)) ||
        (details.contains("healthyColor") &&
         !m_Description.Floats(details["healthyColor"], where + ".healthyColor", 4, healthy)) ||
        (details.contains("dryColor") && !m_Description.Floats(details["dryColor"], where + ".dryColor", 4, dry)))
        return false;
    // The limits keep the whole grid at 64 * 64 = 4096 samples a side or fewer.
    if (patchCount != std::floor(patchCount) || patchCount < 1 || patchCount > 64 || samples != std::floor(samples) ||
        samples < 1 || samples > 64)
        return m_Description.Fail(where, "patchCount and samples must be whole numbers of 1 to 64");
    DetailPrototype prototype;
    prototype.prototypeTexture = PPtr<Texture2D>(texture->second->GetInstanceID());
    prototype.renderMode = DetailDatabase::kBillboardGrass;
    // Each size pair is read as [minimum, maximum].
    prototype.minWidth = width[0];
    prototype.maxWidth = width[1];
    prototype.minHeight = height[0];
    prototype.maxHeight = height[1];
    // From bytes to the 0 to 1 range of ColorRGBAf: 255 becomes 1 and 51 becomes 0.2.
    prototype.healthyColor = ColorRGBAf(healthy[0] / 255, healthy[1] / 255, healthy[2] / 255, healthy[3] / 255);
    prototype.dryColor = ColorRGBAf(dry[0] / 255, dry[1] / 255, dry[2] / 255, dry[3] / 255);
    // Terrains calls this once for a new terrain, so the prototype becomes number 0, the index the
    // patches name below. It is moved from and must not be read afterwards.
    database.GetDetailPrototypes().push_back(std::move(prototype));
    const int n = int(patchCount), side = int(samples), grid = n * side;
    database.SetPatchLayout(n, side);
    // All patches start empty, and one that no area reaches stays so, without a layer or counts.
    database.GetPatches().assign(size_t(n) * size_t(n), DetailPatch());
    const json& areas = List(details, "areas");
    for (size_t a = 0; a < areas.size(); ++a)
    {
        const std::string at = where + ".areas[" + std::to_string(a) + "]";
        float from[2], to[2], count = 1;
        if (!areas[a].is_object() || !areas[a].contains("from") || !areas[a].contains("to") ||
            !m_Description.Floats(areas[a]["from"], at + ".from", 2, from) ||
            !m_Description.Floats(areas[a]["to"], at + ".to", 2, to) || !OptionalNumber(areas[a], "count", at, count))
            return m_Description.Fail(at, "needs from [x, z] and to [x, z]");
        // The upper limit is what a UInt8 sample can hold.
        if (count != std::floor(count) || count < 0 || count > 255)
            return m_Description.Fail(at + ".count", "must be a whole number of 0 to 255");
        // Sample (gx, gz) of the terrain's grid is inside when its cell's centre is.
        for (int gz = 0; gz < grid; ++gz)
            for (int gx = 0; gx < grid; ++gx)
            {
                // On a grid of 32, sample 15 has its centre at 15.5 / 32 = 0.484 and sample 16 at
                // 0.516, so an area from 0 to 0.5 takes samples 0 to 15.
                const float u = (float(gx) + 0.5f) / float(grid), v = (float(gz) + 0.5f) / float(grid);
                // Both edges count as inside. An area too narrow to contain a cell's centre sets
                // nothing.
                if (u < from[0] || u > to[0] || v < from[1] || v > to[1])
                    continue;
                // Here x runs fastest, unlike in the heightmap. With 4 patches of 8 samples a
                // side, sample (10, 20) falls in patch 10 / 8 + (20 / 8) * 4 = 9, at element (20 %
                // 8) * 8 + 10 % 8 = 34.
                DetailPatch& patch = database.GetPatches()[size_t(gx / side) + size_t(gz / side) * size_t(n)];
                // The first sample to reach a patch gives it its layer and zeroed counts. Without
                // this test, overlapping areas would add the layer again and wipe earlier counts.
                if (patch.numberOfObjects.empty())
                {
                    patch.layerIndices.push_back(0);
                    patch.numberOfObjects.resize_initialized(size_t(side) * size_t(side), 0);
                }
                // Counts are replaced, not added up: where areas overlap the later one wins, and a
                // later area with count 0 clears a hole in an earlier one.
                patch.numberOfObjects[size_t(gz % side) * size_t(side) + size_t(gx % side)] = UInt8(count);
            }
    }
    return true;
}

// The settings the terrain component would keep; this system has none, so they are only
// checked here and read by the program that registers the scene's terrains.
bool SceneBuilder::TerrainSettingsChecked(const json& entry, const std::string& where)
{
    // Terrains must have run before this, as it fills m_Terrains.
    if (!entry.is_object() || !entry.contains("data") || !entry["data"].is_string() ||
        m_Terrains.find(entry["data"].get<std::string>()) == m_Terrains.end())
        return m_Description.Fail(where + ".data", "must name a terrain of the description");
    for (const char* key : {"pixelError", "basemapDistance", "lodLimit", "billboardStartDistance", "treeDistance",
                            "crossFadeLength", "detailDistance", "detailDensity"})
    {
        // Receives the number only so that its type is checked; the value is then dropped. A key
        // that is absent passes.
        float value = 0;
        if (!OptionalNumber(entry, key, where, value))
            return false;
    }
    return true;
}

} // namespace SceneBuilding
