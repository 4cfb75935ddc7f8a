/*
 * Turns a file URL into the bytes of one regular file, or into an error that begins with the URL.
 * ReadFileUrl takes the URL apart with libcurl, resolves the links in the path and in the folders,
 * and compares them before it opens anything. ReadWhole then checks type and size on the open
 * descriptor and reads to the end. Refusals made before the file is opened leave bytes as the
 * caller passed it.
 */
#include "Platform/Http/FileUrlReader.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>

namespace
{
// Copies one URL part out of libcurl's allocation and frees that. The present flag tells a missing
// part from an empty one.
std::string Part(CURLU* parsed, CURLUPart part, unsigned flags, bool& present)
{
    char* text = nullptr;
    present = curl_url_get(parsed, part, &text, flags) == CURLUE_OK && text;
    std::string copy = present ? std::string(text) : std::string();
    curl_free(text);
    return copy;
}

// Links and ".." resolved; empty when the path does not exist.
std::string Resolved(const std::string& path)
{
    char* resolved = realpath(path.c_str(), nullptr);
    if (!resolved)
        return std::string();
    std::string copy(resolved);
    free(resolved);
    return copy;
}

bool IsInside(const std::string& path, const std::string& folder)
{
    // A folder that does not exist resolves to an empty string, which would otherwise count as a
    // prefix of every path.
    if (folder.empty())
        return false;
    // The root already ends in a slash, so the test below would look for a second one.
    if (folder == "/")
        return true;
    // The prefix must end at a path boundary: with the folder "/data/app", "/data/app/x" passes
    // and "/data/application" does not.
    return path.compare(0, folder.size(), folder) == 0 && (path.size() == folder.size() || path[folder.size()] == '/');
}

bool ReadWhole(int descriptor, size_t maximumBytes, std::vector<uint8_t>& bytes, std::string& reason)
{
    struct stat status;
    // Asked of the open descriptor, so the answer is about the very file that is read. Directories
    // and devices are turned away here.
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode))
    {
        reason = "it is not a regular file";
        return false;
    }
    if ((uint64_t)status.st_size > (uint64_t)maximumBytes)
    {
        reason = "it holds " + std::to_string((uint64_t)status.st_size) + " bytes, larger than its limit of " +
                 std::to_string(maximumBytes) + " bytes";
        return false;
    }
    bytes.clear();
    bytes.reserve((size_t)status.st_size);
    uint8_t buffer[65536];
    for (;;)
    {
        const ssize_t count = read(descriptor, buffer, sizeof(buffer));
        if (count == 0)
            return true;
        if (count < 0)
        {
            if (errno == EINTR)
                continue;
            reason = std::string("it could not be read: ") + strerror(errno);
            return false;
        }
        // A file that grows while it is read stops at the limit too.
        if ((size_t)count > maximumBytes - bytes.size())
        {
            reason = "it grew larger than its limit of " + std::to_string(maximumBytes) + " bytes while it was read";
            return false;
        }
        // The size of bytes never passes maximumBytes, so the subtraction above cannot wrap: with
        // a limit of 10 and 8 bytes held, a read of 3 is refused.
        bytes.insert(bytes.end(), buffer, buffer + count);
    }
}
} // namespace

bool ReadFileUrl(const std::string& url, const std::vector<std::string>& folders, size_t maximumBytes,
                 std::vector<uint8_t>& bytes, std::string& error)
{
    const std::string named = "file URL '" + url + "': ";
    CURLU* parsed = curl_url();
    const bool valid = parsed && curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK;
    bool hasHost = false;
    bool hasPath = false;
    const std::string host = valid ? Part(parsed, CURLUPART_HOST, 0, hasHost) : std::string();
    // Decoding refuses an escaped NUL, which no path can hold.
    const std::string path = valid ? Part(parsed, CURLUPART_PATH, CURLU_URLDECODE, hasPath) : std::string();
    curl_url_cleanup(parsed);
    if (!valid || !hasPath || path.empty() || path[0] != '/')
    {
        error = named + "refused: it names no absolute path";
        return false;
    }
    if (hasHost && !host.empty() && strcasecmp(host.c_str(), "localhost") != 0)
    {
        error = named + "refused: it names the host '" + host + "'; only this machine's files are read";
        return false;
    }
    // A missing file resolves to nothing, so its ".." parts are folded as text instead:
    // "/data/app/../x" becomes "/data/x", which is outside "/data/app".
    const std::string resolved = Resolved(path);
    // A missing file is named as missing only inside the folders: outside, nothing is told.
    const std::string checked = resolved.empty() ? std::filesystem::path(path).lexically_normal().string() : resolved;
    bool allowed = false;
    for (const std::string& folder : folders)
        if (!folder.empty() && IsInside(checked, Resolved(folder)))
        {
            allowed = true;
            break;
        }
    if (!allowed)
    {
        error = named + "refused: '" + checked + "' is outside the application's folders";
        return false;
    }
    if (resolved.empty())
    {
        error = named + "'" + path + "' does not exist";
        return false;
    }
    // The resolved path, opened without following a link swapped in since.
    const int descriptor = open(resolved.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (descriptor < 0)
    {
        error = named + "'" + resolved + "' could not be opened: " + strerror(errno);
        return false;
    }
    std::string reason;
    const bool read = ReadWhole(descriptor, maximumBytes, bytes, reason);
    close(descriptor);
    if (!read)
    {
        error = named + "'" + resolved + "': " + reason;
        // Drops what was read before the failure, so no partial file is handed over.
        bytes.clear();
        return false;
    }
    return true;
}
