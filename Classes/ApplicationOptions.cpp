#include "Classes/ApplicationOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
bool ParseFrameCount(const char* text, int& frames, std::string& error)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    if (*text == '\0' || *end != '\0' || errno == ERANGE || value < 1 || value > 0x7fffffff || text[0] == '+' ||
        text[0] == ' ')
    {
        error = std::string("--frames needs a whole number of 1 or more, got '") + text + "'";
        return false;
    }
    frames = int(value);
    return true;
}

// A step the clock can take: finite, above zero, and no longer than an hour, so that a typo cannot
// make every timer in the game fire at once.
bool ParseFrameTime(const char* text, double& seconds, std::string& error)
{
    char* end = nullptr;
    errno = 0;
    const double value = std::strtod(text, &end);
    if (*text == '\0' || *end != '\0' || errno == ERANGE || !std::isfinite(value) || value <= 0.0 || value > 3600.0 ||
        text[0] == '+' || text[0] == ' ')
    {
        error = std::string("--frame-time needs seconds above 0 and at most 3600, got '") + text + "'";
        return false;
    }
    seconds = value;
    return true;
}

// The scripted input's file; what it holds is checked before the run (Classes/ScriptedInput.h).
bool TakeInputFile(const char* text, ApplicationOptions& options, std::string& error)
{
    if (*text == '\0')
    {
        error = "--input needs a file";
        return false;
    }
    options.inputFile = text;
    return true;
}

bool EnsureWritableFolder(const std::string& folder, std::string& error)
{
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0)
    {
        if (errno != ENOENT || mkdir(folder.c_str(), 0755) != 0)
        {
            error = "--png folder '" + folder + "' cannot be made: " + std::strerror(errno);
            return false;
        }
    }
    else if (!S_ISDIR(info.st_mode))
    {
        error = "--png folder '" + folder + "' is not a folder";
        return false;
    }
    if (access(folder.c_str(), W_OK | X_OK) != 0)
    {
        error = "--png folder '" + folder + "' cannot be written: " + std::strerror(errno);
        return false;
    }
    return true;
}
} // namespace

bool ParseApplicationOptions(int argc, char** argv, ApplicationOptions& options, std::string& error)
{
    ApplicationOptions parsed;
    for (int i = 1; i < argc; ++i)
    {
        const std::string argument = argv[i];
        if (argument == "--headless")
            parsed.headless = true;
        else if (argument == "--frames" || argument == "--png" || argument == "--frame-time" || argument == "--input")
        {
            if (i + 1 >= argc)
            {
                error = argument + " needs a value";
                return false;
            }
            const char* value = argv[++i];
            if (argument == "--frames")
            {
                if (!ParseFrameCount(value, parsed.frames, error))
                    return false;
            }
            else if (argument == "--frame-time")
            {
                if (!ParseFrameTime(value, parsed.frameTime, error))
                    return false;
            }
            else if (argument == "--input")
            {
                if (!TakeInputFile(value, parsed, error))
                    return false;
            }
            else
            {
                if (*value == '\0')
                {
                    error = "--png needs a folder";
                    return false;
                }
                parsed.pngFolder = value;
            }
        }
    }
    if (!parsed.pngFolder.empty() && !EnsureWritableFolder(parsed.pngFolder, error))
        return false;
    options = parsed;
    return true;
}
