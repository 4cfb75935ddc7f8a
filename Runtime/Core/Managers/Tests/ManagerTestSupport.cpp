/*
 * Lets manager tests run on in-memory data: objects are turned into bytes and back, and a fake
 * takes the place of serialized files. Class callbacks are registered and initialised before
 * objects are produced by class ID. A FakeManagerFiles installs itself as both the file source and
 * the object source, so listing a path and loading an ID are answered from the same AddObject
 * calls. DestroyAllManagers then removes the managers and empties their slots.
 */
#include "Runtime/Core/Managers/Tests/ManagerTestSupport.h"

#include <cstdio>
#include <cstring>

#include "Runtime/Core/GameObjects/Component.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Managers/GameManager.h"
#include "Runtime/Core/Objects/EngineClassTable.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Objects/ObjectSerialize.h"
#include "Runtime/Core/Objects/Tests/StandInClass.h"
#include "Runtime/Serialize/Streams/MemoryCachers.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace ManagerTesting
{
namespace
{
// A concrete manager of a class this build does not implement yet.
template <int ID, class Base>
using StandInManager = ObjectTesting::StandInClass<ID, Base>;

template <int ID, class Base>
void RegisterStandIn()
{
    // The ID is a template argument, so each class ID gets a type, and with it a RegisterClass
    // function, of its own.
    Object::RegisterClassCallbacks(ID, &StandInManager<ID, Base>::RegisterClass, nullptr, nullptr, nullptr);
}
} // namespace

std::vector<UInt8> WriteObject(Object& object)
{
    dynamic_array<UInt8> buffer;
    {
        MemoryCacheWriter writer(buffer);
        BinaryWriteTransfer transfer;
        transfer.GetStream().Init(writer);
        object.SerializeWrite(transfer);
        // Finish and the end of this scope both come before the copy, so the bytes are taken once
        // the writer is done with the buffer.
        transfer.GetStream().Finish();
    }
    return std::vector<UInt8>(buffer.begin(), buffer.end());
}

bool ReadObject(Object& object, const std::vector<UInt8>& bytes)
{
    dynamic_array<UInt8> buffer;
    buffer.assign(bytes.data(), bytes.data() + bytes.size());
    MemoryCacheReader reader(buffer);
    BinaryReadTransfer transfer;
    transfer.GetStream().Init(reader, 0, bytes.size());
    object.SerializeRead(transfer);
    const size_t end = transfer.GetStream().End();
    // The end position catches a read that stops early: taking 40 of 44 bytes gives false even
    // when the transfer reports no failure. Nothing read into the object is rolled back.
    return !transfer.HasFailed() && end == bytes.size();
}

void BuildObjectTypeTree(Object& object, TypeTree& tree)
{
    TypeTreeBuilder builder(0, tree, &object, 0);
    object.BuildTypeTree(builder);
}

// Searches direct children only and returns the first match. The tree keeps ownership, so the
// pointer is good only while the tree lives.
const TypeTree* FindChild(const TypeTree& node, const char* name)
{
    for (const auto& child : node.m_Children)
    {
        if (child->m_Name == name)
            return child.get();
    }
    return nullptr;
}

void RegisterStandInManagerCallbacks()
{
    RegisterStandIn<11, GlobalGameManager>();
    RegisterStandIn<94, GlobalGameManager>();
    RegisterStandIn<116, GlobalGameManager>();
    RegisterStandIn<30, GlobalGameManager>();
    RegisterStandIn<55, GlobalGameManager>();
    RegisterStandIn<155, GlobalGameManager>();
    RegisterStandIn<126, GlobalGameManager>();
    RegisterStandIn<19, GlobalGameManager>();
    RegisterStandIn<29, LevelGameManager>();
    RegisterStandIn<104, LevelGameManager>();
    RegisterStandIn<127, LevelGameManager>();
    RegisterStandIn<157, LevelGameManager>();
    RegisterStandIn<196, LevelGameManager>();
    RegisterStandIn<kStandInScriptClassID, Corva::Component>();
}

void EnsureClassesInitialized()
{
    static bool done = false;
    if (done)
        return;
    // Set before the work, so a nested call during initialisation returns at once.
    done = true;
    RegisterStandInManagerCallbacks();
    RegisterEngineClassCallbacks();
    Object::InitializeAllClasses();
    BuildGlobalManagerClassIDs();
}

void DestroyAllManagers()
{
    // Collected in full first, so destroying a manager cannot disturb the search. The slots are
    // cleared afterwards and keep no pointer to a destroyed manager.
    std::vector<Object*> managers;
    FindAllDerivedObjects(GameManager::ClassID, &managers, 0);
    for (Object* manager : managers)
        DestroySingleObject(manager);
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
        SetGlobalManager(slot, nullptr);
}

FakeManagerFiles::FakeManagerFiles()
{
    SetGlobalManagerFileSource(this);
    SetPersistentObjectSource(this);
}

FakeManagerFiles::~FakeManagerFiles()
{
    // Both sources were given a plain pointer to this object, which would dangle if it stayed
    // installed.
    SetGlobalManagerFileSource(nullptr);
    SetPersistentObjectSource(nullptr);
}

void FakeManagerFiles::AddObject(const std::string& path, int classID, int instanceID)
{
    files[path].push_back({classID, instanceID});
    // A repeated instance ID is listed again, but its class is overwritten: the latest call
    // decides what LoadObject produces, whatever the path.
    classOfID[instanceID] = classID;
}

bool FakeManagerFiles::ListObjectsInFile(const std::string& path, std::vector<std::pair<int, int>>& objects)
{
    auto it = files.find(path);
    if (it == files.end())
        return false;
    objects = it->second;
    return true;
}

Object* FakeManagerFiles::LoadObject(int instanceID)
{
    auto it = classOfID.find(instanceID);
    if (it == classOfID.end())
        return nullptr;
    // Recorded before production, so an ID whose class yields no object still appears in the list.
    loaded.push_back(instanceID);
    Object* object = Object::Produce(it->second, instanceID, GetObjectMemoryLabel(), kCreateAndRegister);
    if (object)
        object->SetIsPersistent(true);
    return object;
}
} // namespace ManagerTesting
