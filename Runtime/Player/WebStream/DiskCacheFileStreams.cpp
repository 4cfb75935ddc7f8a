#include "Runtime/Player/WebStream/DiskCacheFileStreams.h"

FileStream* CreateDiskCacheFileStream(bool, const std::string&, int)
{
    return nullptr;
}
