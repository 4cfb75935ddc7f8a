/*
 * Checks a script's address and hands it to the desktop's opener only if no check objects. The
 * check returns its objection as text, which goes into the logged error, and an empty result means
 * go.
 */
#include "Classes/EnginePlatform/URLOpening.h"

#include <strings.h>

#include "Platform/UrlOpener/UrlOpener.h"
#include "Runtime/Core/Logging/EngineLog.h"
#include "Runtime/Core/Strings/StringUtilities.h"

std::string CheckURLForOpening(const std::string& url)
{
    if (url.empty())
        return "it is empty";
    if (url[0] == '-')
        return "it begins with '-'";
    // The cast keeps UTF-8 bytes above 127 from counting as negative, and so as control
    // characters, where char is signed.
    for (char c : url)
        if ((unsigned char)c < 32 || c == 127)
            return "it holds control characters";
    const size_t colon = url.find(':');
    if (colon == std::string::npos)
        return "it has no scheme";
    const std::string scheme = url.substr(0, colon);
    if (strcasecmp(scheme.c_str(), "http") != 0 && strcasecmp(scheme.c_str(), "https") != 0)
        return "only http and https addresses are opened";
    if (url.compare(colon, 3, "://") != 0 || url.size() == colon + 3)
        return "it has no host";
    return std::string();
}

bool OpenURL(const std::string& url)
{
    const std::string problem = CheckURLForOpening(url);
    if (!problem.empty())
    {
        // Control characters become '?' so that a line break in the address cannot split the log
        // entry.
        std::string shown;
        for (char c : url)
            shown += ((unsigned char)c < 32 || c == 127) ? '?' : c;
        ErrorString(FormatString("Refusing to open URL '%s': %s", shown.c_str(), problem.c_str()));
        return false;
    }
    // As on the device, an address the desktop cannot open is not reported.
    return GetUrlOpener().Open(url);
}
