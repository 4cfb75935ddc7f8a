#pragma once
// A fixture for the level and player-state tests: a persistent manager over a private data
// folder, the build settings of three levels ("Title", "Play", "End") in their slot, recorder
// components that log the level, pause and quit messages, and callback rows 0 and 2 logged.

#include <string>

#include "Runtime/Serialize/PersistentManager/Tests/PersistentManagerTestSupport.h"

namespace LevelTesting
{
// A recorder's quit handler cancels the quit while this is set.
bool& CancelQuitInHandler();

class LevelTest : public SerializeTesting::PersistentManagerTest
{
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // An asset at local ID 1 and a level manager (RenderSettings) at local ID 20.
    void WriteLevelFile(const std::string& name);
    // A manager of the class made from code into its slot.
    void InstallManager(int slot, int classID);
};
} // namespace LevelTesting
