/*
 * Looks up the GUI's built-in skin and font by class and name. Both public functions go through
 * one helper that finds nothing until the resource manager is built. The skin's instance ID is
 * then kept in a static slot, while the font is searched for each time 0 is passed.
 */
#include "Runtime/IMGUI/GUISkins.h"

#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectDefines.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/IMGUI/GUIStyleDrawing.h"
#include "Runtime/Serialize/BuiltinResources/BuiltinResourceManager.h"
#include "Runtime/Text/Font.h"

namespace
{
constexpr int kSkinSlots = 3;
// Slot 0's instance ID once looked up; slots 1 and 2 stay empty.
int g_SkinSlots[kSkinSlots] = {0, 0, 0};
bool g_DefaultSkinLooked = false;

Object* FindBuiltinGUIResource(int classID, const char* name)
{
    BuiltinResourceManager& resources = GetBuiltinResourceManager();
    if (!resources.IsBuilt())
        return nullptr;
    Object* object = resources.GetResource(classID, name);
    // An object of another class under the same name counts as not found.
    return object && Object::IsDerivedFrom(object->GetClassID(), classID) ? object : nullptr;
}
} // namespace

Object* GetDefaultGUISkin(int index)
{
    if (index < 0 || index >= kSkinSlots)
        return nullptr;
    if (index == 0 && !g_DefaultSkinLooked)
    {
        Object* skin = FindBuiltinGUIResource(kMonoBehaviourClassID, "GameSkin/GameSkin.guiskin");
        // Looked up again later while the resource file is not read yet.
        g_DefaultSkinLooked = GetBuiltinResourceManager().IsBuilt();
        // A skin missing from a built resource file leaves 0 here with the flag set, so later
        // calls return null without searching again.
        g_SkinSlots[0] = skin ? skin->GetInstanceID() : 0;
    }
    return g_SkinSlots[index] ? ResolveInstanceID(g_SkinSlots[index]) : nullptr;
}

void SetGUIStyleDefaultFont(int fontInstanceID)
{
    if (fontInstanceID == 0)
    {
        Object* builtin = FindBuiltinGUIResource(Font::ClassID, "Arial.ttf");
        fontInstanceID = builtin ? builtin->GetInstanceID() : 0;
    }
    SetGUIDefaultFont(fontInstanceID);
}
