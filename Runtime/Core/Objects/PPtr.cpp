#include "Runtime/Core/Objects/PPtr.h"

Object* ResolvePPtr(int instanceID, int expectedClassID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindInstanceID(instanceID);
    if (!object)
        object = LoadObjectByInstanceID(instanceID);
    if (object && expectedClassID != Object::ClassID &&
        !Object::IsDerivedFrom(object->GetClassID(), expectedClassID))
        return nullptr;
    return object;
}
