#pragma once
// The global manager loading over the persistent manager: the objects of a serialized file by
// class and instance ID, under the persistent manager's lock.

#include "Runtime/Core/Managers/GlobalManagers.h"

class PersistentManager;

class PersistentManagerFileSource : public GlobalManagerFileSource
{
public:
    explicit PersistentManagerFileSource(PersistentManager& manager) : m_Manager(manager) {}

    void Lock() override;
    void Unlock() override;
    bool ListObjectsInFile(const std::string& path, std::vector<std::pair<int, int>>& objects) override;
    int GetObjectMemoryLabel() override;
    void RaiseInstanceIDCounter(int atLeast) override;

private:
    PersistentManager& m_Manager;
};
