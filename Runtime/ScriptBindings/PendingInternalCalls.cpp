/*
 * Turns the text of a pending-call list into records and finds them again by name. Reading from a
 * path loads the whole file and hands its text to the parser, which drops comments, skips blank
 * lines and splits what is left into name and owner. Records collect in a local vector that
 * replaces the caller's only after the last line passes, so a bad line leaves the caller's earlier
 * contents untouched.
 */
#include "Runtime/ScriptBindings/PendingInternalCalls.h"

#include <filesystem>
#include <fstream>
#include <sstream>

namespace
{
std::string Trimmed(const std::string& text)
{
    // The carriage return counts as a blank because getline cuts at the newline only and the file
    // is opened in binary mode, so CRLF lines arrive with it attached.
    const char* const blanks = " \t\r";
    const size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

// "Namespace.Class::Method": a class part and a method part, no blanks.
bool WellFormedName(const std::string& name)
{
    const size_t split = name.find("::");
    return split != std::string::npos && split > 0 && split + 2 < name.size() &&
           name.find("::", split + 2) == std::string::npos && name.find(':', split + 2) == std::string::npos;
}
} // namespace

bool ParsePendingInternalCalls(const std::string& text, const std::string& path,
                               std::vector<PendingInternalCall>& calls, std::string& error)
{
    std::vector<PendingInternalCall> read;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number)
    {
        const size_t comment = line.find('#');
        if (comment != std::string::npos)
            line.erase(comment);
        line = Trimmed(line);
        if (line.empty())
            continue;
        const std::string where = path + ":" + std::to_string(number) + ": ";
        // The line is already trimmed, so a blank found here has text after it and the owner
        // cannot be empty. "A.B::C  some topic" gives the name "A.B::C" and the owner "some
        // topic".
        const size_t gap = line.find_first_of(" \t");
        if (gap == std::string::npos)
        {
            error = where + "\"" + line + "\" names no owner (expected \"Namespace.Class::Method owner\")";
            return false;
        }
        PendingInternalCall call{line.substr(0, gap), Trimmed(line.substr(gap)), number};
        if (!WellFormedName(call.name))
        {
            error = where + "\"" + call.name + "\" is not a call name of the form Namespace.Class::Method";
            return false;
        }
        if (FindPendingInternalCall(read, call.name))
        {
            error = where + call.name + " is listed twice";
            return false;
        }
        read.push_back(call);
    }
    calls = std::move(read);
    return true;
}

bool ReadPendingInternalCalls(const std::string& path, std::vector<PendingInternalCall>& calls, std::string& error)
{
    std::error_code failed;
    if (!std::filesystem::exists(path, failed))
    {
        calls.clear();
        return true;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in)
    {
        error = "Could not read the pending internal calls " + path;
        return false;
    }
    std::ostringstream text;
    // An empty file inserts nothing, which sets failbit on the stream, but str() still returns an
    // empty string and the result is an empty list.
    text << in.rdbuf();
    return ParsePendingInternalCalls(text.str(), path, calls, error);
}

// The result points into the vector passed in, so it holds only until that vector is changed or
// destroyed.
const PendingInternalCall* FindPendingInternalCall(const std::vector<PendingInternalCall>& calls,
                                                   const std::string& name)
{
    for (const PendingInternalCall& call : calls)
        if (call.name == name)
            return &call;
    return nullptr;
}
