/*
 * Gives each test its own data folder and manager, and builds the fixture files that go into it.
 * SetUp points the application folder at a new directory before it starts the manager, and
 * TearDown destroys the loaded objects before it deletes the manager and the directory. MakeAsset
 * and MakeThing fill a short-lived object and keep its serialized bytes, which tests collect in a
 * FixtureFile for WriteFile to store.
 */
#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Objects/ObjectRegistry.h"
#include "Runtime/Core/Threads/Thread.h"

namespace SerializeTesting
{
void PersistentManagerTest::SetUp()
{
    EnsurePersistTestClasses();
    Thread::SetMainThreadID(Thread::GetCurrentThreadID());
    const char* temp = getenv("TMPDIR");
    static int counter = 0;
    // The process ID keeps test runs at the same time apart, and the counter keeps tests within
    // one process apart: the second test of process 4711 uses corva-persistent-4711-2.
    m_Folder = std::string(temp && *temp ? temp : "/tmp") + "/corva-persistent-" + std::to_string(getpid()) + "-" +
               std::to_string(++counter);
    ASSERT_TRUE(CreateDirectoryRecursive(m_Folder));
    m_PreviousFolder = GetApplicationFolder();
    SetApplicationFolder(m_Folder);
    InitPathNamePersistentManager();
    PersistTestAsset::AfterLoadHook() = nullptr;
    PersistTestAsset::ReadHook() = nullptr;
    PersistTestAsset::AfterLoadLog().clear();
}

void PersistentManagerTest::TearDown()
{
    PersistTestAsset::AfterLoadHook() = nullptr;
    PersistTestAsset::ReadHook() = nullptr;
    // Integration comes before the sweep, so that objects it brings in are destroyed too.
    // Manager() dereferences the pointer, hence the check.
    if (GetPersistentManager())
        Manager().IntegrateAllThreadedObjects();
    DestroyStoredObjects();
    DeletePersistentManager();
    SetApplicationFolder(m_PreviousFolder);
    DeleteFileOrDirectory(m_Folder);
}

void PersistentManagerTest::WriteFile(const std::string& name, const FixtureFile& file)
{
    ASSERT_TRUE(WriteFileBytes(AppendPathName(m_Folder, name), WriteFixtureFile(file)));
}

FixtureObject MakeAsset(SInt64 localID, const char* name, SInt32 value, std::pair<SInt32, SInt32> other,
                        std::pair<SInt32, SInt32> strong, std::vector<SInt32> numbers)
{
    EnsurePersistTestClasses();
    PersistTestAsset asset(0, kCreateDeferRegistration);
    asset.SetName(name);
    asset.m_Value = value;
    asset.m_Numbers = std::move(numbers);
    // Stand-in IDs for the two references, translated by the table.
    FixtureReferenceTable table;
    // Local ID 0 means no reference, whatever the file ID says. For {0, 2} the field holds 1000001
    // and the table has it written as file 0, local ID 2. The two fields need different IDs
    // because these are the keys of the table.
    if (other.second != 0)
    {
        asset.m_Other.SetInstanceID(1000001);
        table[1000001] = other;
    }
    if (strong.second != 0)
    {
        asset.m_Strong.SetInstanceID(1000003);
        table[1000003] = strong;
    }
    FixtureObject object;
    object.localID = localID;
    object.classID = PersistTestAsset::ClassID;
    object.bytes = SerializeObjectBytes(asset, table);
    return object;
}

FixtureObject MakeThing(SInt64 localID, UInt8 flag, SInt32 count)
{
    EnsurePersistTestClasses();
    PersistTestThing thing(0, kCreateDeferRegistration);
    thing.m_Flag = flag;
    thing.m_Count = count;
    FixtureObject object;
    object.localID = localID;
    object.classID = PersistTestThing::ClassID;
    object.bytes = SerializeObjectBytes(thing);
    return object;
}

FixtureFile ManyAssets(int count)
{
    FixtureFile file;
    for (int i = 1; i <= count; ++i)
        file.objects.push_back(MakeAsset(i, ("asset" + std::to_string(i)).c_str(), i));
    return file;
}

// By instance ID, each looked up again when its turn comes: destroying an object can destroy the
// objects it owns (a terrain its basemap and materials), which are then no longer there.
void DestroyStoredObjects()
{
    std::vector<Object*> all;
    FindAllDerivedObjects(0, &all, 0);
    std::vector<int> stored;
    for (Object* object : all)
        if (object->GetInstanceID() > 0)
            stored.push_back(object->GetInstanceID());
    for (int instanceID : stored)
        if (Object* object = FindInstanceID(instanceID))
        {
            // Destroying a persistent object also marks it destroyed in its file, so the flag is
            // cleared first.
            object->SetIsPersistent(false);
            DestroySingleObject(object);
        }
}
} // namespace SerializeTesting
