// The terrain asset's serialized layout, in file order, for the four transfers. The tree
// database's arrays travel inside the detail database's block.

#include "Runtime/Core/Math/ColorRGBAfSerialize.h"
#include "Runtime/Core/Math/Vector2fSerialize.h"
#include "Runtime/Core/Math/Vector3fSerialize.h"
#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"
#include "Runtime/Terrain/TerrainData.h"

namespace
{
// Vector nodes carry this mark in type trees.
constexpr UInt32 kVectorMeta = 0x200000;
// The three blocks of the asset carry this one.
constexpr UInt32 kBlockMeta = 1;
} // namespace

// The calls set both the order and the names of the stored fields, so moving or renaming one
// breaks the reading of existing assets.
template <class TransferFunction>
void SplatPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(texture, "texture");
    transfer.Transfer(normalMap, "normalMap");
    transfer.Transfer(tileSize, "tileSize", kVectorMeta);
    transfer.Transfer(tileOffset, "tileOffset", kVectorMeta);
}

template <class TransferFunction>
void SplatDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Splats, "m_Splats");
    transfer.Transfer(m_AlphaTextures, "m_AlphaTextures");
    transfer.Transfer(m_AlphamapResolution, "m_AlphamapResolution");
    // The basemap itself is not stored, just its resolution; TerrainData has it recalculated after
    // loading.
    transfer.Transfer(m_BaseMapResolution, "m_BaseMapResolution");
}

template <class TransferFunction>
void DetailPatchBounds::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Center, "m_Center", kVectorMeta);
    transfer.Transfer(m_Extent, "m_Extent", kVectorMeta);
}

template <class TransferFunction>
void DetailPatch::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(bounds, "bounds");
    // Each byte array is padded to 4 bytes inside its own field.
    transfer.Transfer(layerIndices, "layerIndices");
    transfer.Transfer(numberOfObjects, "numberOfObjects");
}

// Mesh and texture references are both stored whatever kind of detail this is: usePrototypeMesh
// comes last, so a reader cannot know the kind any earlier.
template <class TransferFunction>
void DetailPrototype::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(prototype, "prototype");
    transfer.Transfer(prototypeTexture, "prototypeTexture");
    transfer.Transfer(minWidth, "minWidth");
    transfer.Transfer(maxWidth, "maxWidth");
    transfer.Transfer(minHeight, "minHeight");
    transfer.Transfer(maxHeight, "maxHeight");
    transfer.Transfer(noiseSpread, "noiseSpread");
    transfer.Transfer(bendFactor, "bendFactor");
    transfer.Transfer(healthyColor, "healthyColor");
    transfer.Transfer(dryColor, "dryColor");
    transfer.Transfer(lightmapFactor, "lightmapFactor");
    transfer.Transfer(renderMode, "renderMode");
    transfer.Transfer(usePrototypeMesh, "usePrototypeMesh");
}

template <class TransferFunction>
void TreeInstance::Transfer(TransferFunction& transfer)
{
    // Stored as a fraction of the terrain's size; TerrainCollider multiplies it by that size to
    // place the capsule.
    transfer.Transfer(position, "position", kVectorMeta);
    transfer.Transfer(widthScale, "widthScale");
    transfer.Transfer(heightScale, "heightScale");
    transfer.Transfer(color, "color");
    transfer.Transfer(lightmapColor, "lightmapColor");
    // An index into the tree prototypes, which are read after the instances, so it cannot be
    // checked here. TerrainData::CheckConsistency has the trees validated, and TerrainCollider
    // tests the range again.
    transfer.Transfer(index, "index");
}

template <class TransferFunction>
void TreePrototype::Transfer(TransferFunction& transfer)
{
    // TerrainCollider takes a tree's capsule dimensions from this prefab's CapsuleCollider; none
    // are stored here.
    transfer.Transfer(prefab, "prefab");
    transfer.Transfer(bendFactor, "bendFactor");
}

template <class TransferFunction>
void DetailDatabase::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_Patches, "m_Patches");
    transfer.Transfer(m_DetailPrototypes, "m_DetailPrototypes");
    transfer.Transfer(m_PatchCount, "m_PatchCount");
    transfer.Transfer(m_PatchSamples, "m_PatchSamples");
    transfer.Transfer(m_RandomRotations, "m_RandomRotations");
    // The one field of the asset without the m_ prefix.
    transfer.Transfer(m_WavingGrassTint, "WavingGrassTint");
    transfer.Transfer(m_WavingGrassStrength, "m_WavingGrassStrength");
    transfer.Transfer(m_WavingGrassAmount, "m_WavingGrassAmount");
    transfer.Transfer(m_WavingGrassSpeed, "m_WavingGrassSpeed");
    // The tree database belongs to TerrainData, which hands its address to the detail database on
    // construction. TerrainData::Transfer does not transfer it directly, so without these two
    // lines the trees would be lost.
    transfer.Transfer(m_TreeDatabase->GetInstances(), "m_TreeInstances");
    transfer.Transfer(m_TreeDatabase->GetTreePrototypes(), "m_TreePrototypes");
    transfer.Transfer(m_PreloadTextureAtlasData, "m_PreloadTextureAtlasData");
}

template <class TransferFunction>
void Heightmap::Transfer(TransferFunction& transfer)
{
    // A square map with an odd side has an odd number of samples: 513 * 513 = 263169 samples of
    // two bytes make 526338 bytes, two past a multiple of 4.
    transfer.Transfer(m_Heights, "m_Heights");
    // An odd sample count leaves the stream two bytes short of a word.
    transfer.Align();
    transfer.Transfer(m_PrecomputedError, "m_PrecomputedError");
    transfer.Transfer(m_MinMaxPatchHeights, "m_MinMaxPatchHeights");
    transfer.Transfer(m_DefaultPhysicMaterial, "m_DefaultPhysicMaterial");
    // The dimensions follow the arrays they describe, so a reader cannot compare array lengths
    // with them until it gets this far.
    transfer.Transfer(m_Width, "m_Width");
    transfer.Transfer(m_Height, "m_Height");
    transfer.Transfer(m_Levels, "m_Levels");
    transfer.Transfer(m_Scale, "m_Scale", kVectorMeta);
}

template <class TransferFunction>
void TerrainData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_SplatDatabase, "m_SplatDatabase", kBlockMeta);
    transfer.Transfer(m_DetailDatabase, "m_DetailDatabase", kBlockMeta);
    transfer.Transfer(m_Heightmap, "m_Heightmap", kBlockMeta);
    // The check uses the heightmap and, in its messages, the asset's name, so it comes after both
    // are read. A transfer that writes does not contain the call at all.
    if constexpr (TransferFunction::IsReading())
        CheckLoadedHeightmap();
}

// This follows the templates because instantiating them needs their definitions.
CORVA_IMPLEMENT_OBJECT_SERIALIZE(TerrainData)
