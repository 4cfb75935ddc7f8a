#pragma once
// What a web stream needs of the persistent manager to hand it a web file's files as they
// complete. The persistent manager installs its implementation; without one, files are not
// registered.

#include <cstdint>
#include <string>

class WebFileBlocks;

class WebStreamFileRegistry
{
public:
    virtual ~WebStreamFileRegistry() = default;
    // The persistent manager's lock: always taken before a file stream's own mutex.
    virtual void Lock() = 0;
    virtual void Unlock() = 0;
    virtual bool IsFileLoaded(const std::string& name) = 0;
    // Opens the named file from the stream's blocks, bytes [start, end).
    virtual void OpenFileFromBlocks(const std::string& name, const WebFileBlocks& blocks, uint32_t start,
                                    uint32_t end) = 0;
};

void SetWebStreamFileRegistry(WebStreamFileRegistry* registry);
WebStreamFileRegistry* GetWebStreamFileRegistry();
