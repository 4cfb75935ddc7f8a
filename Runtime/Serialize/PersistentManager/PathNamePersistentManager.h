#pragma once
// The persistent manager that names files by path: a path's index is assigned the first time
// the path is seen (paths differing only in ASCII letter case are one file) and never changes.

#include <map>
#include <string>
#include <vector>

#include "Runtime/Serialize/PersistentManager/PersistentManager.h"

class PathNamePersistentManager final : public PersistentManager
{
public:
    explicit PathNamePersistentManager(int cacheBlockCount);
    ~PathNamePersistentManager() override;

    int InsertFileIdentifier(const FileIdentifier& identifier, bool create) override;
    int InsertPathName(const std::string& path, bool create) override;
    std::string PathIDToPathName(int fileIndex) override;

private:
    std::map<std::string, int> m_PathIndex;
    std::vector<std::string> m_Paths;
};
