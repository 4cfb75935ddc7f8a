#pragma once
// A fresh persistent manager per test over a private data folder, and helpers that write
// fixture files into it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/Tests/SerializedFileWriter.h"
#include "Runtime/Serialize/Tests/PersistTestClasses.h"

namespace SerializeTesting
{
class PersistentManagerTest : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    PersistentManager& Manager() { return *GetPersistentManager(); }
    // Writes the fixture under the data folder as name.
    void WriteFile(const std::string& name, const FixtureFile& file);
    std::string DataFolder() const { return m_Folder; }
    int IDFor(const std::string& path, SInt32 localID) { return Manager().InstanceIDForPathAndLocalID(path, localID); }

private:
    std::string m_Folder;
    std::string m_PreviousFolder;
};

// An asset (name, value, numbers, references given as (local file ID, local ID) pairs).
FixtureObject MakeAsset(SInt64 localID, const char* name, SInt32 value, std::pair<SInt32, SInt32> other = {0, 0},
                        std::pair<SInt32, SInt32> strong = {0, 0}, std::vector<SInt32> numbers = {});
FixtureObject MakeThing(SInt64 localID, UInt8 flag, SInt32 count);
// A file of count assets with local IDs 1..count named "asset<i>" with value i.
FixtureFile ManyAssets(int count);
// Destroys every live object with a stored (positive) instance ID.
void DestroyStoredObjects();
} // namespace SerializeTesting
