/*
 * Gives an object a serialized name, kept as an InternedName and exchanged with transfers as a
 * std::string. Transfer picks its branch at compile time: type-tree building describes the field,
 * reading assigns the name, writing copies it out.
 */
#include "Runtime/Core/Objects/NamedObject.h"

#include <cstring>
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

CORVA_IMPLEMENT_OBJECT_CLASS(NamedObject, true)
template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        std::string name;
        // The address given is that of m_Name, while the string layout below it comes from an
        // empty local string.
        transfer.BeginField("m_Name", "string", &m_Name, kMetaFileReferenceMember);
        SerializeTraits<std::string>::Transfer(name, transfer);
        transfer.EndField();
    }
    else if constexpr (TransferFunction::IsReading())
    {
        std::string name;
        transfer.Transfer(name, "m_Name", kMetaFileReferenceMember);
        m_Name.Assign(name.c_str(), GetMemoryLabel());
    }
    else if constexpr (TransferFunction::IsWriting())
    {
        std::string name = m_Name.c_str();
        transfer.Transfer(name, "m_Name", kMetaFileReferenceMember);
    }
}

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
    // Null counts as the empty name, so strcmp below gets a valid text.
    if (!name)
        name = "";
    // An unchanged name keeps its word, and passing the object's own GetName() result ends here
    // before Assign could touch that text.
    if (strcmp(m_Name.c_str(), name) == 0)
        return;
    m_Name.Assign(name, GetMemoryLabel());
}
