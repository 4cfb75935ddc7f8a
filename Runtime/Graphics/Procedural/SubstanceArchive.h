#pragma once
// What packing uses of a procedural package: its compiled assembly, whether (and for which
// prototypes) it was pushed into the current linker, and the linked data it keeps per prototype.

#include <map>
#include <set>
#include <string>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Objects/NamedObject.h"

// Not entered in the class registry: no package is loaded from a file.
class SubstanceArchive : public NamedObject
{
    CORVA_OBJECT_CLASS(SubstanceArchive, NamedObject, 184)

public:
    SubstanceArchive(int memoryLabel, ObjectCreationMode mode) : NamedObject(memoryLabel, mode) {}
    ~SubstanceArchive() override;

    bool HasLinkedData(const std::string& prototype) const { return linkedData.count(prototype) != 0; }
    // Null when none.
    UInt8* GetLinkedData(const std::string& prototype) const;
    // A copy kept under the name; false, with a warning, when it has one already or memory runs out.
    bool SaveLinkedData(const std::string& prototype, const UInt8* data, size_t length);

    const UInt8* assemblyData = nullptr;
    UInt32 assemblySize = 0;
    bool pushed = false;
    std::set<std::string> pushedPrototypes;
    // Owned, under the procedural memory label.
    std::map<std::string, UInt8*> linkedData;
};
