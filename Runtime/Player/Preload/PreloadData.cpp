/*
 * Registers the class with its own factory callback, leaving the other callbacks null, and does
 * nothing when callbacks for the ID already exist.
 */
#include "Runtime/Player/Preload/PreloadData.h"

#include "Runtime/Core/Objects/ObjectSerialize.h"

CORVA_IMPLEMENT_OBJECT_CLASS(PreloadData, false)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(PreloadData)

void RegisterPreloadDataClass()
{
    if (!Object::HasClassCallbacks(PreloadData::ClassID))
        Object::RegisterClassCallbacks(PreloadData::ClassID, &PreloadData::RegisterClass, nullptr, nullptr, nullptr);
}
