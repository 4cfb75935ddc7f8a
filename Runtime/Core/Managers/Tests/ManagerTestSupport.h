#pragma once
// Shared set-up of the manager tests: the engine classes registered once (with stand-ins for
// the managers this build does not implement yet), a fake persistent manager that "loads" the
// objects of in-memory files, and a console capture.

#include <cstdarg>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/BaseTypes.h"
#include "Runtime/Core/Logging/Tests/LogCapture.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Objects/PersistentObjectSource.h"

class TypeTree;

namespace ManagerTesting
{
// An object's serialized form through its own write pass, and back through its read pass (true
// when the read stayed in range and used every byte).
std::vector<UInt8> WriteObject(Object& object);
bool ReadObject(Object& object, const std::vector<UInt8>& bytes);
void BuildObjectTypeTree(Object& object, TypeTree& tree);
// The child of a type-tree node by name, or null.
const TypeTree* FindChild(const TypeTree& node, const char* name);

// A script component class standing in for the dialog script (the class ID of script components).
constexpr int kStandInScriptClassID = 114;

// Only the class callbacks of the stand-ins (and the stand-in script component), for a start-up
// that registers and initialises the engine classes itself.
void RegisterStandInManagerCallbacks();
// Registers the classes, builds the derived-class matrix and the slot class IDs, once per process.
void EnsureClassesInitialized();

// Destroys every live game manager (clearing all slots).
void DestroyAllManagers();

// Serialized files as lists of (class ID, instance ID); loading an ID produces the object.
class FakeManagerFiles : public GlobalManagerFileSource, public PersistentObjectSource
{
public:
    FakeManagerFiles();
    ~FakeManagerFiles() override;

    void AddObject(const std::string& path, int classID, int instanceID);

    void Lock() override { ++lockDepth; }
    void Unlock() override { --lockDepth; }
    bool ListObjectsInFile(const std::string& path, std::vector<std::pair<int, int>>& objects) override;
    int GetObjectMemoryLabel() override { return 39; }
    void RaiseInstanceIDCounter(int atLeast) override { raisedCounterTo = atLeast; }

    Object* LoadObject(int instanceID) override;
    Object* LoadAndIntegrate(int instanceID) override { return LoadObject(instanceID); }
    bool IsInstanceIDAvailable(int instanceID) override { return classOfID.count(instanceID) != 0; }
    void MakeObjectUnpersistent(int) override {}

    std::map<std::string, std::vector<std::pair<int, int>>> files;
    std::map<int, int> classOfID;
    int lockDepth = 0;
    int raisedCounterTo = 0;
    std::vector<int> loaded;
};

// The shared log capture; Has asks for a line that is exactly the text.
struct ScopedConsoleCapture : CoreTesting::LogCapture
{
    size_t Count(const std::string& fragment) const { return (size_t)LogCapture::Count(fragment); }
    bool Has(const std::string& line) const
    {
        for (const std::string& logged : Lines())
        {
            if (logged == line)
                return true;
        }
        return false;
    }
};
} // namespace ManagerTesting
