/*
 * Turns fixed rows into a sorted table and answers lookups by name and class from it.
 * InitializeResources gives each row its class ID and instance ID, then sorts with EntryLess;
 * GetResource searches by the same order, so the two must stay in step. A hit is resolved through
 * its instance ID, first among registered objects, then by loading. Until InitializeResources has
 * run, lookups return null without a message. GetBuiltinResourceManager hands out one shared
 * table, made by the static initialisation or by an earlier first call.
 */
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

namespace
{
struct BuiltinRow
{
    SInt32 localID;
    const char* name;
    // Text here, turned into a class ID when the table is filled. A name alone is no key:
    // "Arial.ttf" has a Material, a Font and a Texture2D row.
    const char* className;
};

// In the order the entries are added.
const BuiltinRow kBuiltinRows[] = {
    {17, "Internal-ErrorShader.shader", "Shader"},
    {60, "Shadow-ScreenBlur.shader", "Shader"},
    {61, "Camera-DepthTexture.shader", "Shader"},
    {62, "Camera-DepthNormalTexture.shader", "Shader"},
    {63, "Internal-PrePassLighting.shader", "Shader"},
    {64, "Internal-PrePassCollectShadows.shader", "Shader"},
    {65, "Internal-CombineDepthNormals.shader", "Shader"},
    {66, "Internal-BlitCopy.shader", "Shader"},
    {67, "Shadow-ScreenBlurRotated.shader", "Shader"},
    {68, "Internal-Clear.shader", "Shader"},
    {102, "Internal-Flare.shader", "Shader"},
    {105, "Internal-Halo.shader", "Shader"},
    {10001, "Soft.psd", "Texture2D"},
    {9000, "Internal-GUITextureClip.shader", "Shader"},
    {9001, "Internal-GUITextureClipText.shader", "Shader"},
    {9002, "Internal-GUITexture.shader", "Shader"},
    {9003, "Internal-GUITextureBlit.shader", "Shader"},
    {10100, "Arial.ttf", "Material"},
    {10101, "Font.shader", "Shader"},
    {10102, "Arial.ttf", "Font"},
    {10103, "Arial.ttf", "Texture2D"},
    {10104, "Font.mat", "Material"},
    {10202, "Cube.fbx", "Mesh"},
    {10206, "New-Cylinder.fbx", "Mesh"},
    {10207, "New-Sphere.fbx", "Mesh"},
    {10208, "New-Capsule.fbx", "Mesh"},
    {10209, "New-Plane.fbx", "Mesh"},
    {10210, "Quad.fbx", "Mesh"},
    {10211, "icosphere.fbx", "Mesh"},
    {10212, "icosahedron.fbx", "Mesh"},
    {10213, "pyramid.fbx", "Mesh"},
    {10200, "Sphere.fbx", "Mesh"},
    {10203, "Cylinder.fbx", "Mesh"},
    {10204, "Plane.fbx", "Mesh"},
    {10205, "Capsule.fbx", "Mesh"},
    {10401, "EscToExit_back.png", "Texture2D"},
    {10402, "EscToExit_text.png", "Texture2D"},
    {10411, "WarningSign.psd", "Texture2D"},
    {10753, "Sprites-Default.shader", "Shader"},
    {10754, "Sprites-Default.mat", "Material"},
    {11000, "GameSkin/GameSkin.guiskin", "MonoBehaviour"},
    {11001, "GameSkin/box.png", "Texture2D"},
    {11002, "GameSkin/button active.png", "Texture2D"},
    {11003, "GameSkin/button hover.png", "Texture2D"},
    {11004, "GameSkin/button on hover.png", "Texture2D"},
    {11005, "GameSkin/button on.png", "Texture2D"},
    {11006, "GameSkin/button.png", "Texture2D"},
    {11007, "GameSkin/horizontal scrollbar thumb.png", "Texture2D"},
    {11008, "GameSkin/horizontal scrollbar.png", "Texture2D"},
    {11009, "GameSkin/horizontalslider.png", "Texture2D"},
    {11010, "GameSkin/slider thumb active.png", "Texture2D"},
    {11011, "GameSkin/slider thumb.png", "Texture2D"},
    {11012, "GameSkin/slidert humb hover.png", "Texture2D"},
    {11013, "GameSkin/toggle active.png", "Texture2D"},
    {11014, "GameSkin/toggle hover.png", "Texture2D"},
    {11015, "GameSkin/toggle on hover.png", "Texture2D"},
    {11016, "GameSkin/toggle on.png", "Texture2D"},
    {11017, "GameSkin/toggle on active.png", "Texture2D"},
    {11018, "GameSkin/toggle.png", "Texture2D"},
    {11019, "GameSkin/vertical scrollbar thumb.png", "Texture2D"},
    {11020, "GameSkin/vertical scrollbar.png", "Texture2D"},
    {11021, "GameSkin/verticalslider.png", "Texture2D"},
    {11022, "GameSkin/window on.png", "Texture2D"},
    {11023, "GameSkin/window.png", "Texture2D"},
    {11024, "GameSkin/textfield.png", "Texture2D"},
    {11025, "GameSkin/textfield on.png", "Texture2D"},
    {11026, "GameSkin/textfield hover.png", "Texture2D"},
    {11998, "DeveloperConsole", "MonoScript"},
    {11999, "UserAuthorizationDialog", "MonoScript"},
    {12000, "Terrain", "MonoScript"},
    {12001, "GUISkin", "MonoScript"},
};

// By name (byte-wise), then by class ID.
bool EntryLess(const BuiltinResource& a, const char* name, int classID)
{
    // Case counts, so "arial.ttf" does not find "Arial.ttf". The class ID decides between equal
    // names.
    const int byName = std::strcmp(a.name, name);
    return byName != 0 ? byName < 0 : a.classID < classID;
}

BuiltinResourceManager* g_BuiltinResources = nullptr;

void CreateBuiltinResourceManager()
{
    // GetBuiltinResourceManager may have made the table already; a second one would replace it and
    // lose its entries.
    if (!g_BuiltinResources)
        g_BuiltinResources = new BuiltinResourceManager();
}

void DestroyBuiltinResourceManager()
{
    delete g_BuiltinResources;
    // Back to null, so that a later call makes a new, unbuilt table instead of returning a deleted
    // one.
    g_BuiltinResources = nullptr;
}

CORVA_REGISTER_STATIC_INIT(CreateBuiltinResourceManager, DestroyBuiltinResourceManager, 0);
} // namespace

BuiltinResourceManager& GetBuiltinResourceManager()
{
    // Code that runs before the static initialisation run still gets the (empty) table.
    if (!g_BuiltinResources)
        CreateBuiltinResourceManager();
    return *g_BuiltinResources;
}

void InitializeBuiltinResources()
{
    GetBuiltinResourceManager().InitializeResources();
}

void BuiltinResourceManager::InitializeResources()
{
    m_ResourcePath = kResourcePath;
    m_Built = true;
    // A repeated call rebuilds the table instead of adding every row twice.
    m_Entries.clear();
    PersistentManager* persistent = GetPersistentManager();
    for (const BuiltinRow& row : kBuiltinRows)
    {
        BuiltinResource entry;
        entry.name = row.name;
        entry.classID = Object::ClassNameToID(row.className);
        entry.localID = row.localID;
        // Fixed here, from the persistent manager present at this moment. Without one the ID is 0
        // and GetResource skips the load, until InitializeResources runs again.
        entry.instanceID = persistent ? persistent->InstanceIDForPathAndLocalID(m_ResourcePath, row.localID) : 0;
        m_Entries.push_back(entry);
    }
    // The rows above are not in search order ("Soft.psd" precedes "Arial.ttf"), and the binary
    // search in GetResource needs it.
    std::sort(m_Entries.begin(), m_Entries.end(), [](const BuiltinResource& a, const BuiltinResource& b) {
        return EntryLess(a, b.name, b.classID);
    });
}

Object* BuiltinResourceManager::GetResource(int classID, const char* name) const
{
    if (!m_Built || !name)
        return nullptr;
    // The 0 is a dummy for the value lower_bound demands; the key is the captured name and class.
    // With "Arial.ttf" under classes 21, 28 and 128, a search for 128 passes the first two and
    // stops at the third.
    auto found = std::lower_bound(m_Entries.begin(), m_Entries.end(), 0, [&](const BuiltinResource& entry, int) {
        return EntryLess(entry, name, classID);
    });
    // The search stops at the first entry not less than the key, which may be another one: class
    // 27 with "Soft.psd" stops at its class 28 entry, and the class test makes that null.
    if (found == m_Entries.end() || found->classID != classID || std::strcmp(found->name, name) != 0)
        return nullptr;
    Object* object = FindInstanceID(found->instanceID);
    if (!object && found->instanceID != 0)
        object = LoadObjectByInstanceID(found->instanceID);
    // An object of an unrelated class under this ID counts as not loaded. No failure is remembered
    // here, so the next call tries and logs again.
    if (object && Object::IsDerivedFrom(object->GetClassID(), classID))
        return object;
    ErrorString(std::string("The resource ") + name + " could not be loaded from the resource file!");
    return nullptr;
}
