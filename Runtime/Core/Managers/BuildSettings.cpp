/*
 * Stores the scene list and the build's switches, and derives from them what the lookups use.
 * Transfer moves the stored fields; OnAfterLoad then builds levelFileNames from levels and
 * m_NumericVersion from m_Version, so path lookups find nothing until it has run. It leaves both
 * lists the same length, and one index selects the same scene in each.
 */
#include "Runtime/Core/Managers/BuildSettings.h"

#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Managers/GlobalManagers.h"
#include "Runtime/Core/Strings/StringUtilities.h"
#include "Runtime/Serialize/Transfers/SerializedPair.h"
#include "Runtime/Serialize/Transfers/TransferInstantiation.h"

namespace
{
using ClassHashEntry = SerializedPair<SInt32, UInt32>;
} // namespace

// The class hashes travel as a count and (class ID, hash) pairs in key order.
template <>
struct SerializeTraits<std::map<SInt32, UInt32>>
{
    CORVA_RECORD_SERIALIZE_TRAITS("map", 4, std::map<SInt32, UInt32>)
    {
        std::vector<ClassHashEntry> entries;
        if constexpr (!TransferFunction::IsReading())
        {
            for (const auto& entry : data)
                entries.push_back({entry.first, entry.second});
        }
        transfer.TransferSTLStyleArray(entries);
        if constexpr (TransferFunction::IsReading())
        {
            // Entries held before the read must not survive it. If a class ID occurs twice in the
            // data, the later hash wins.
            data.clear();
            for (const ClassHashEntry& entry : entries)
                data[entry.first] = entry.second;
        }
    }
};

CORVA_IMPLEMENT_OBJECT_CLASS(BuildSettings, false)

template <class TransferFunction>
void BuildSettings::Transfer(TransferFunction& transfer)
{
    Super::Transfer(transfer);
    // None of the fields below refers to another object, so a pass that remaps references needs
    // only the base class.
    if constexpr (!TransferFunction::IsRemapPPtrTransfer())
    {
        transfer.Transfer(levels, "levels");
        static const char* const kReservedNames[] = {"m_Reserved0", "m_Reserved1", "m_Reserved2", "m_Reserved3",
                                                     "m_Reserved4", "m_Reserved5", "m_Reserved6", "m_Reserved7",
                                                     "m_Reserved8", "m_Reserved9", "m_Reserved10"};
        for (int i = 0; i < 11; ++i)
        {
            // Going through a bool turns any non-zero byte into 1.
            bool value = m_Reserved[i] != 0;
            transfer.Transfer(value, kReservedNames[i]);
            m_Reserved[i] = value ? 1 : 0;
        }
        transfer.Transfer(enableDynamicBatching, "enableDynamicBatching");
        // The last reserved flag is stored between the two switches, apart from the other eleven,
        // so it cannot join the loop without changing the field order.
        bool reserved = m_Reserved[11] != 0;
        transfer.Transfer(reserved, "m_Reserved11");
        m_Reserved[11] = reserved ? 1 : 0;
        transfer.Transfer(usesOnMouseEvents, "usesOnMouseEvents");
        transfer.Align();
        transfer.Transfer(m_Version, "m_Version");
        transfer.Align();
        transfer.Transfer(m_ReservedText, "m_ReservedText");
        transfer.Align();
        transfer.Transfer(runtimeClassHashes, "runtimeClassHashes");
    }
}

CORVA_IMPLEMENT_OBJECT_SERIALIZE(BuildSettings)

BuildSettings* GetBuildSettings()
{
    return static_cast<BuildSettings*>(GetGlobalManager(kBuildSettingsSlot));
}

BuildSettings* GetBuildSettingsIfLoaded()
{
    return static_cast<BuildSettings*>(GetGlobalManagerIfExists(kBuildSettingsSlot));
}

BuildSettings::BuildSettings(int memoryLabel, ObjectCreationMode mode) : GlobalGameManager(memoryLabel, mode)
{
    // Member initialisers have already run, so this converts the default version; OnAfterLoad
    // repeats it for the loaded one.
    m_NumericVersion = VersionStringToNumber(m_Version);
}

// The first scene's file is mainData and numbering starts with the second, so three scenes get
// mainData, level0 and level1. An empty list gains one entry in both vectors, which keeps their
// indices matched.
void BuildSettings::OnAfterLoad(int)
{
    levelFileNames = levels;
    if (levelFileNames.empty())
    {
        levelFileNames.push_back("mainData");
        levels.push_back(std::string());
    }
    else
    {
        levelFileNames[0] = "mainData";
        for (size_t i = 1; i < levelFileNames.size(); ++i)
            levelFileNames[i] = FormatString("level%d", (int)i - 1);
    }
    m_NumericVersion = VersionStringToNumber(m_Version);
}

std::string BuildSettings::GetLevelPathName(int index) const
{
    // As unsigned, -1 becomes 4,294,967,295, so one comparison rejects negative indices too.
    if ((unsigned)index >= (unsigned)levelFileNames.size())
        return std::string();
    return levelFileNames[index];
}

std::string BuildSettings::GetLevelName(int index) const
{
    if ((unsigned)index >= (unsigned)levels.size())
        return std::string();
    return DeletePathNameExtension(GetLastPathNameComponent(levels[index]));
}

// Matches against what GetLevelName returns, not the stored path, and builds that string again for
// each scene it passes.
int BuildSettings::FindLevelIndex(const std::string& name) const
{
    for (size_t i = 0; i < levels.size(); ++i)
    {
        if (StrICmp(GetLevelName((int)i).c_str(), name.c_str()) == 0)
            return (int)i;
    }
    return -1;
}
