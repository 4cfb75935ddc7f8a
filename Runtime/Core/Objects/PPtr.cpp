/*
 * Resolves an instance ID, loading if needed, and answers null when the object's class does not
 * fit.
 */
#include "Runtime/Core/Objects/PPtr.h"

Object* ResolvePPtr(int instanceID, int expectedClassID)
{
    Object* object = ResolveInstanceID(instanceID);
    if (object && expectedClassID != Object::ClassID &&
        !Object::IsDerivedFrom(object->GetClassID(), expectedClassID))
        return nullptr;
    return object;
}
