/*
 * Creates the process's one web cache manager on first use and keeps its current cache and the
 * temporary download folders below the cache root. GetWebCacheManager builds and initialises the
 * manager under a lock, and the same lock covers its deletion at clean-up. Initialize replaces the
 * current cache with one named "Shared" and then clears leftovers in the Temp folder.
 */
#include "Runtime/Player/WebCache/WebCacheManager.h"

#include <set>

#include "Runtime/Core/Files/FileUtilities.h"
#include "Runtime/Core/Files/GUID.h"
#include "Runtime/Core/Files/PathNames.h"
#include "Runtime/Core/Startup/StaticInitList.h"
#include "Runtime/Core/Threads/Mutex.h"
#include "Runtime/Player/WebCache/WebCache.h"

namespace
{
Mutex& ManagerLock()
{
    static Mutex lock;
    return lock;
}
WebCacheManager* g_Manager = nullptr;

void DestroyWebCacheManager()
{
    Mutex::AutoLock lock(ManagerLock());
    delete g_Manager;
    g_Manager = nullptr;
}

CORVA_REGISTER_STATIC_INIT(nullptr, DestroyWebCacheManager, 0);
} // namespace

WebCacheManager::~WebCacheManager()
{
    delete m_Current;
}

void WebCacheManager::Initialize()
{
    // Ends the old cache's scan before a new one starts; references from GetCurrentCache are dead
    // from here on.
    delete m_Current;
    m_Current = nullptr;
    MakeCurrent("Shared", kWebCacheUnlimited, 0);
    RemoveAbandonedTempFolders();
}

void WebCacheManager::MakeCurrent(const std::string& name, uint64_t maximumBytes, int perPlayer)
{
    WebCache* cache = new WebCache;
    // The limits go in first, since InitWithScanning starts the scan thread.
    cache->SetMaximumBytes(maximumBytes);
    cache->SetPerPlayer(perPlayer);
    cache->InitWithScanning(name);
    m_Current = cache;
}

void WebCacheManager::CreateTempFolder(std::string& out)
{
    out.clear();
    const std::string root = GetWebCacheRoot();
    if (root.empty())
        return;
    const std::string path = AppendPathName(AppendPathName(root, "Temp"), GUIDToString(CreateGUID()));
    if (CreateDirectoryRecursive(path))
        out = path;
}

void WebCacheManager::RemoveAbandonedTempFolders()
{
    const std::string root = GetWebCacheRoot();
    if (root.empty())
        return;
    std::set<std::string> contents;
    GetFolderContents(AppendPathName(root, "Temp"), contents);
    for (const std::string& folder : contents)
    {
        // A running download keeps its lock file open and locked.
        if (!IsFileCreated(AppendPathName(folder, "__lock")) || !IsFileInUse(folder))
            DeleteFileOrDirectory(folder);
    }
}

WebCacheManager& GetWebCacheManager()
{
    Mutex::AutoLock lock(ManagerLock());
    if (!g_Manager)
    {
        g_Manager = new WebCacheManager;
        // Runs under the lock, so no other caller gets a manager without a current cache.
        g_Manager->Initialize();
    }
    return *g_Manager;
}
