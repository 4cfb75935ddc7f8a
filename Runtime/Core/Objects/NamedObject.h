#pragma once
// The abstract base of assets: objects that live in asset files and carry a name.

#include "Runtime/Core/Objects/InternedName.h"
#include "Runtime/Core/Objects/Object.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"

class NamedObject : public EditorExtension
{
    CORVA_OBJECT_CLASS(NamedObject, EditorExtension, 130)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    NamedObject(int memoryLabel, ObjectCreationMode mode);
    ~NamedObject() override;

    const char* GetName() const override { return m_Name.c_str(); }
    void SetName(const char* name) override;

protected:
    InternedName m_Name;
};

template <class TransferFunction>
void NamedObject::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    if constexpr (TransferFunction::IsBuildingTypeTree())
    {
        std::string name;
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
