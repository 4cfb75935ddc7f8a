/*
 * Defers prototype rebuilds behind a dirty flag and packs the preloaded detail textures into one
 * atlas off the main thread. SetDirty only marks; the rebuild runs at the next UpdateIfDirty. The
 * threaded path leaves an unregistered atlas in m_Atlas, and m_AtlasFromLoadingThread lets the
 * destructor destroy it without a registry lookup.
 */
#include "Runtime/Terrain/DetailDatabase.h"

#include <vector>

#include "Runtime/Core/Atlas/TexturePacking.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Graphics/PackableTexture2D.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Terrain/TerrainStepRecorder.h"

DetailDatabase::DetailDatabase(TerrainData* owner, TreeDatabase* treeDatabase)
    : m_Owner(owner), m_TreeDatabase(treeDatabase)
{
}

DetailDatabase::~DetailDatabase()
{
    // The engine's cleanup may have destroyed the atlas already; one made on the loading thread and
    // never registered is this database's alone.
    if (m_Atlas && (m_AtlasFromLoadingThread || FindInstanceID(m_AtlasID) == m_Atlas))
        DestroySingleObject(m_Atlas);
    m_Atlas = nullptr;
}

void DetailDatabase::SetDirty()
{
    m_PrototypesDirty = true;
    RecordTerrainStep("DetailDatabase::SetDirty");
}

void DetailDatabase::UpdateIfDirty()
{
    RecordTerrainStep(m_PrototypesDirty ? "DetailDatabase::UpdateIfDirty(dirty)" : "DetailDatabase::UpdateIfDirty");
    if (m_PrototypesDirty)
        SetupPrototypes();
}

void DetailDatabase::GenerateTextureAtlasThreaded()
{
    RecordTerrainStep("DetailDatabase::GenerateTextureAtlasThreaded");
    if (m_PreloadTextureAtlasData.empty())
        return;
    std::vector<Texture2D*> textures;
    for (const PPtr<Texture2D>& source : m_PreloadTextureAtlasData)
    {
        Object* object = InstanceIDToObjectThreadSafe(source.GetInstanceID());
        // One unresolved or non-texture source abandons the whole atlas; returning before anything
        // is produced leaves m_Atlas and m_AtlasRects as they were.
        if (!object || !Object::IsDerivedFrom(object->GetClassID(), Texture2D::ClassID))
            return;
        textures.push_back(static_cast<Texture2D*>(object));
    }
    // Unregistered until the main thread's set-up gives it an instance ID and uploads it.
    auto* atlas =
        static_cast<Texture2D*>(Object::Produce(Texture2D::ClassID, 0, kMemTexture, kCreateDeferRegistration));
    if (!atlas)
        return;
    atlas->ResetToDefaults();
    atlas->OnAfterLoadThreaded();
    int colorSpace = 0;
    // A single non-zero source decides for the whole atlas: stored values 0, 0, 1 give 1.
    for (Texture2D* texture : textures)
        if (texture->GetStoredColorSpace() != 0)
            colorSpace = 1;
    atlas->SetStoredColorSpaceNoApply(colorSpace);
    std::vector<PackableTexture2D> views;
    // sources keeps pointers into views, so a reallocation during the loop would leave them
    // dangling.
    views.reserve(textures.size());
    std::vector<PackableTexture*> sources;
    for (Texture2D* texture : textures)
    {
        views.emplace_back(*texture);
        sources.push_back(&views.back());
    }
    m_AtlasRects.assign(textures.size(), Rectf(0, 0, 0, 0));
    PackableTexture2D view(*atlas);
    // A failed pack zeroes every rectangle, dropping partial results, but the atlas is still kept,
    // with one rectangle per source.
    if (!PackTextures(view, 2048, (int)sources.size(), sources.data(), m_AtlasRects.data(), 0, false, false))
        m_AtlasRects.assign(textures.size(), Rectf(0, 0, 0, 0));
    m_Atlas = atlas;
    m_AtlasID = 0;
    m_AtlasFromLoadingThread = true;
}
