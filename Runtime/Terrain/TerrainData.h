#pragma once
// The terrain asset: its splat layers, trees, detail layers and heightmap, and the game
// objects that draw it, which hear "OnTerrainChanged" when it is loaded or about to go.

#include <set>

#include "Runtime/Core/GameObjects/GameObject.h"
#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"
#include "Runtime/Terrain/DetailDatabase.h"
#include "Runtime/Terrain/Heightmap.h"
#include "Runtime/Terrain/SplatDatabase.h"
#include "Runtime/Terrain/TreeDatabase.h"

// The flags of "OnTerrainChanged" (its parameter type TerrainChangedFlags is an int).
enum TerrainChangedFlags
{
    kTerrainChangedLoaded = 8,
    kTerrainChangedWillBeDestroyed = 256,
};

// Users in instance-ID order.
struct TerrainUserOrder
{
    bool operator()(const PPtr<Corva::GameObject>& a, const PPtr<Corva::GameObject>& b) const
    {
        return a.GetInstanceID() < b.GetInstanceID();
    }
};
typedef std::set<PPtr<Corva::GameObject>, TerrainUserOrder> TerrainUserSet;

class TerrainData : public NamedObject
{
    CORVA_OBJECT_CLASS(TerrainData, NamedObject, 156)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    TerrainData(int memoryLabel, ObjectCreationMode mode);
    ~TerrainData() override;

    void OnAfterLoad(int mode) override;
    void OnAfterLoadThreaded() override;
    void CheckConsistency() override;

    void NotifyUsers(int flags);

    SplatDatabase& GetSplatDatabase() { return m_SplatDatabase; }
    TreeDatabase& GetTreeDatabase() { return m_TreeDatabase; }
    DetailDatabase& GetDetailDatabase() { return m_DetailDatabase; }
    Heightmap& GetHeightmap() { return m_Heightmap; }
    const Heightmap& GetHeightmap() const { return m_Heightmap; }
    TerrainUserSet& GetUsers() { return m_Users; }

    // The class callbacks the terrain module registers.
    static void InitializeClass();
    static void CleanupClass();

private:
    // Runs once after every read: refuses a heightmap that does not hold together.
    void CheckLoadedHeightmap();

    SplatDatabase m_SplatDatabase;
    TreeDatabase m_TreeDatabase;
    DetailDatabase m_DetailDatabase;
    Heightmap m_Heightmap;
    TerrainUserSet m_Users;
};
