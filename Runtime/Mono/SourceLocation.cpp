/*
 * Picks the file and line to report for a managed stack trace by scanning its "(at file:line"
 * entries from the top. The first entry is the default; if it is an absolute path outside the
 * application folder, the first relative path after it is preferred. The result is 1 in that
 * outside case and 0 otherwise, also when no entry exists, and then line and file stay untouched.
 */
#include "Runtime/Mono/SourceLocation.h"

#include <climits>

#include "Runtime/Core/Files/PathNames.h"

namespace
{
// A decimal number as atoi reads it (blanks, a sign, digits), saturating instead of overflowing.
int ParseLineNumber(const std::string& text, size_t position)
{
    while (position < text.size() && (text[position] == ' ' || text[position] == '\t'))
        ++position;
    bool negative = false;
    if (position < text.size() && (text[position] == '-' || text[position] == '+'))
        negative = text[position++] == '-';
    long long value = 0;
    while (position < text.size() && text[position] >= '0' && text[position] <= '9')
    {
        value = value * 10 + (text[position++] - '0');
        // Clamping after each digit keeps the next multiplication far from overflow. The limit is
        // 2147483648, one above INT_MAX, so that INT_MIN can still be told apart.
        if (value > (long long)INT_MAX + 1)
            value = (long long)INT_MAX + 1;
    }
    if (negative)
        return value > (long long)INT_MAX ? INT_MIN : -(int)value;
    return value > INT_MAX ? INT_MAX : (int)value;
}

// The next "(at " ... ':' entry at or after position; false when there is none.
bool NextLocation(const std::string& text, size_t& position, std::string& file, int& line)
{
    const size_t open = text.find("(at ", position);
    if (open == std::string::npos)
        return false;
    const size_t start = open + 4;
    const size_t colon = text.find(':', start);
    if (colon == std::string::npos)
        return false;
    file = text.substr(start, colon - start);
    for (char& c : file)
    {
        if (c == '\\')
            c = '/';
    }
    line = ParseLineNumber(text, colon + 1);
    // The next search resumes behind the colon, so repeated calls walk through the trace.
    position = colon + 1;
    return true;
}

bool IsAbsolute(const std::string& path)
{
    return !path.empty() && path[0] == '/';
}
} // namespace

int ExtractSourceLocationIn(const std::string& stackTrace, const std::string& applicationFolder, int& line,
                            std::string& file)
{
    size_t position = 0;
    std::string foundFile;
    int foundLine = 0;
    if (!NextLocation(stackTrace, position, foundFile, foundLine))
        return 0;
    file = foundFile;
    line = foundLine;
    // A plain prefix comparison; the found path has forward slashes by now, so the folder must use
    // them too.
    const bool insideApplication =
        !applicationFolder.empty() && foundFile.compare(0, applicationFolder.size(), applicationFolder) == 0;
    if (insideApplication || !IsAbsolute(foundFile))
        return 0;
    while (NextLocation(stackTrace, position, foundFile, foundLine))
    {
        if (!IsAbsolute(foundFile))
        {
            file = foundFile;
            line = foundLine;
            break;
        }
    }
    return 1;
}

int ExtractSourceLocation(const std::string& stackTrace, int& line, std::string& file)
{
    return ExtractSourceLocationIn(stackTrace, GetApplicationFolder(), line, file);
}
