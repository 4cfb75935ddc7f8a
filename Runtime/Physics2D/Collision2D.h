#pragma once
// The managed Collision2D a 2D collision message hands scripts, built from the contact report as
// the receiving side sees it. Part of the scripting layer: 2D physics runs without it.

#include "Runtime/Mono/ScriptingTypes.h"

struct ContactRecord2D;

class Collision2D
{
public:
    // While m_Flipped is set (A's side is served) the collision describes B: B's body and
    // collider, A as the other collider, the normal and relative velocity negated. Null when the
    // engine assembly has no Collision2D or ContactPoint2D of the engine's layout.
    static MonoObject* ToScriptingObject(const ContactRecord2D& report);
    // Hands the conversion to the 2D physics manager.
    static void InstallScriptingConversion();
};
