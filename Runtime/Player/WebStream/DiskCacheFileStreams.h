#pragma once
// Creation of the file streams that write a download into the web cache.

#include <string>

class FileStream;

// Null when the cache cannot take the download; the caller then keeps it in memory.
FileStream* CreateDiskCacheFileStream(bool compressed, const std::string& cacheURL, int cacheVersion);
