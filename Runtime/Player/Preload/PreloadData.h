#pragma once
// The list of assets a shared-assets file asks to be read before its level: the loader reads
// them on its own thread ahead of the scene objects. A file keeps it at local ID 1.

#include <vector>

#include "Runtime/Core/Objects/NamedObject.h"
#include "Runtime/Core/Objects/PPtr.h"

class PreloadData : public NamedObject
{
    CORVA_OBJECT_CLASS(PreloadData, NamedObject, 150)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    PreloadData(int memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}

    // Its references keep nothing alive in the unused-asset sweep.
    bool QueryClassFlag() const override { return true; }

    std::vector<PPtr<Object>> m_Assets;
};

// Gives the class its own factory; run before the engine classes are registered from the table.
void RegisterPreloadDataClass();

template <class TransferFunction>
void PreloadData::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    transfer.Transfer(m_Assets, "m_Assets");
}
