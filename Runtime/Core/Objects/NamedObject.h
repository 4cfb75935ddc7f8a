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
