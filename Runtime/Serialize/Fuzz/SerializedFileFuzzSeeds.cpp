// Writes a few valid serialized files into a folder, as the starting corpus of the file fuzzer.
// Usage: SerializedFileFuzzSeeds FOLDER

#include <cstdio>
#include <string>

#include "Runtime/Core/Managers/PlayerSettings.h"
#include "Runtime/Core/Managers/QualitySettings.h"
#include "Runtime/Core/Managers/ResourceManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Tests/PersistTestClasses.h"

using namespace SerializeTesting;

namespace
{
// Builds an asset whose reference is written as the pair in strong. The 77 is an arbitrary
// instance ID that links SetInstanceID to the map given to SerializeObjectBytes.
FixtureObject Asset(SInt64 localID, const char* name, std::pair<SInt32, SInt32> strong)
{
    PersistTestAsset asset(0, kCreateDeferRegistration);
    asset.SetName(name);
    asset.m_Value = (SInt32)localID;
    asset.m_Numbers = {1, 2, 3};
    asset.m_Strong.SetInstanceID(77);
    FixtureObject object;
    object.localID = localID;
    object.classID = PersistTestAsset::ClassID;
    object.bytes = SerializeObjectBytes(asset, {{77, strong}});
    return object;
}

FixtureObject Thing(SInt64 localID)
{
    PersistTestThing thing(0, kCreateDeferRegistration);
    thing.m_Flag = 1;
    thing.m_Count = 5;
    FixtureObject object;
    object.localID = localID;
    object.classID = PersistTestThing::ClassID;
    object.bytes = SerializeObjectBytes(thing);
    return object;
}
// Takes the class ID from the static type, so the manager must be passed as its own class and not
// as a base.
template <class T>
FixtureObject Manager(SInt64 localID, T& manager)
{
    FixtureObject object;
    object.localID = localID;
    object.classID = T::ClassID;
    object.bytes = SerializeObjectBytes(manager);
    return object;
}

// The settings managers and the resource manager, with their lists filled.
FixtureFile Managers()
{
    PlayerSettings player(0, kCreateDeferRegistration);
    QualitySettings quality(0, kCreateDeferRegistration);
    quality.ResetToDefaults();
    ResourceManager resources(0, kCreateDeferRegistration);
    resources.GetContainer().emplace("sprites/hero", PPtr<Object>());
    // One entry gets three dependencies and the other none, so the seed holds both a filled and an
    // empty inner list.
    resources.GetDependentAssets().resize(2);
    resources.GetDependentAssets()[0].m_Dependencies.resize(3);
    FixtureFile file;
    file.objects = {Manager(1, player), Manager(2, quality), Manager(3, resources)};
    return file;
}
} // namespace

int main(int argc, char** argv)
{
    std::string folder;
    // Exit code 2 means unusable arguments, 1 a failure to write the seeds.
    if (!SeedFolderArgument(argc, argv, folder))
        return 2;
    EnsurePersistTestClasses();
    FixtureFile v9;
    // The first asset refers to local ID 2, the thing beside it; the last one's pair starts with 1
    // and goes with the single external file. Local ID 3 is left out, so the IDs have a gap.
    v9.objects = {Asset(1, "one", {0, 2}), Thing(2), Asset(4, "four", {1, 9})};
    v9.externals.push_back(FixtureExternal{"other.assets"});
    // The variants are copies that differ in version or layout flags, so the external must be
    // added before copying.
    FixtureFile v8 = v9;
    v8.version = 8;
    FixtureFile v5 = v9;
    v5.version = 5;
    FixtureFile big = v9;
    big.bigEndian = true;
    big.longIDs = true;
    FixtureFile managers = Managers();
    return WriteFixtureSeeds(folder, {{"v9", v9}, {"v8", v8}, {"v5", v5}, {"big", big}, {"managers", managers}}) ? 0 : 1;
}
