#pragma once
// The "file" URLs the HTTP client layer serves itself: only files inside the folders a request
// allows, read from disk without any transfer.

#include <cstdint>
#include <string>
#include <vector>

// The bytes of the regular file a "file" URL names (percent-escapes decoded; host empty or
// "localhost"), when its resolved path lies inside one of the resolved folders. False with the
// reason otherwise: the URL, then what was wrong with it. A file of more than maximumBytes is refused
// before it is read.
bool ReadFileUrl(const std::string& url, const std::vector<std::string>& folders, size_t maximumBytes,
                 std::vector<uint8_t>& bytes, std::string& error);
