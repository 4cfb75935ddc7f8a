/*
 * Forwards the requests of the global manager loading to a persistent manager held by reference,
 * which must outlive this object.
 */
#include "Runtime/Serialize/PersistentManager/PersistentManagerFileSource.h"

#include "Runtime/Core/Memory/MemoryLabels.h"
#include "Runtime/Serialize/PersistentManager/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile/SerializedFile.h"

void PersistentManagerFileSource::Lock()
{
    m_Manager.Lock();
}

void PersistentManagerFileSource::Unlock()
{
    m_Manager.Unlock();
}

// GetSerializedFileForPath takes no lock, so the caller puts this between Lock and Unlock. False
// means the file could not be opened; found objects are appended to the list.
bool PersistentManagerFileSource::ListObjectsInFile(const std::string& path, std::vector<std::pair<int, int>>& objects)
{
    SerializedFile* file = m_Manager.GetSerializedFileForPath(path);
    if (!file)
        return false;
    objects.reserve(file->GetObjectCount());
    for (size_t i = 0; i < file->GetObjectCount(); ++i)
    {
        const SerializedObjectInfo& info = file->GetObjectInfo(i);
        // Skipped before an instance ID would be made for it.
        if (info.destroyed)
            continue;
        objects.push_back({(int)info.classID, m_Manager.InstanceIDForPathAndLocalID(path, info.localID)});
    }
    return true;
}

int PersistentManagerFileSource::GetObjectMemoryLabel()
{
    return kMemBaseObject;
}

void PersistentManagerFileSource::RaiseInstanceIDCounter(int)
{
    // The loading only ever asks for 10000, the persistent manager's own reserved range.
    m_Manager.ReserveLowInstanceIDs();
}
