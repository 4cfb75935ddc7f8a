#pragma once
// What the build holds: the scenes in order with the file of each, the engine version the
// content was built with, and the content switches the player reads.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Core/Managers/GameManager.h"

class BuildSettings : public GlobalGameManager
{
    CORVA_OBJECT_CLASS(BuildSettings, GlobalGameManager, 141)
    CORVA_DECLARE_OBJECT_SERIALIZE()

public:
    BuildSettings(int memoryLabel, ObjectCreationMode mode);

    void OnAfterLoad(int mode) override;

    // Empty for an index outside the scene list.
    std::string GetLevelPathName(int index) const;
    std::string GetLevelName(int index) const;
    // First scene whose name matches, ignoring ASCII case; -1 when none does.
    int FindLevelIndex(const std::string& name) const;

    int GetNumericVersion() const { return m_NumericVersion; }

    std::vector<std::string> levels;
    std::vector<std::string> levelFileNames;
    bool enableDynamicBatching = true;
    bool usesOnMouseEvents = true;
    std::string m_Version = "1.6.0";
    std::map<SInt32, UInt32> runtimeClassHashes;

private:
    int m_NumericVersion = 0;
    // Stored with the settings and written back unchanged; nothing reads them.
    UInt8 m_Reserved[12] = {};
    std::string m_ReservedText;
};

BuildSettings* GetBuildSettings();
BuildSettings* GetBuildSettingsIfLoaded();
