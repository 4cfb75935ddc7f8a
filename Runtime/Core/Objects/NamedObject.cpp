#include "Runtime/Core/Objects/NamedObject.h"

#include <cstring>

CORVA_IMPLEMENT_OBJECT_CLASS(NamedObject, true)
CORVA_IMPLEMENT_OBJECT_SERIALIZE(NamedObject)

NamedObject::NamedObject(int memoryLabel, ObjectCreationMode mode) : EditorExtension(memoryLabel, mode)
{
    m_Name.InitEmpty();
}

NamedObject::~NamedObject()
{
    m_Name.Release();
}

void NamedObject::SetName(const char* name)
{
    if (!name)
        name = "";
    if (strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.Assign(name, GetMemoryLabel());
}
