#pragma once
// The one web cache manager of the process: the current cache and the temporary folders of
// downloads in progress.

#include <cstdint>
#include <string>

class WebCache;

class WebCacheManager
{
public:
    WebCacheManager() = default;
    ~WebCacheManager();

    // Makes the shared cache current and removes abandoned temporary folders. Also run again
    // when the Library folder changed.
    void Initialize();
    WebCache& GetCurrentCache() { return *m_Current; }
    // A new folder for a download in progress; empty when it cannot be created.
    void CreateTempFolder(std::string& out);
    void RemoveAbandonedTempFolders();

private:
    void MakeCurrent(const std::string& name, uint64_t maximumBytes, int perPlayer);

    WebCache* m_Current = nullptr;
};

// The first call creates and initialises the manager.
WebCacheManager& GetWebCacheManager();
