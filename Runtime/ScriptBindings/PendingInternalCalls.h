#pragma once
// A list of internal calls an assembly declares but no registration provides yet: one call a line,
// "Namespace.Class::Method owner", the owner being the topic that will register it; "#" starts a
// comment. The engine's own list (EnginePendingInternalCalls.h) counts them at start-up; the managed
// test host skips the tests that need such a call's native side while it is listed.

#include <string>
#include <vector>

struct PendingInternalCall
{
    std::string name;
    std::string owner;
    // The line of the list it was read from, for messages that send the reader back to it.
    int line = 0;
};

// False with an error naming the file and line and what was wrong; nothing is kept then.
bool ParsePendingInternalCalls(const std::string& text, const std::string& path,
                               std::vector<PendingInternalCall>& calls, std::string& error);
// A file that does not exist is an empty list; one that cannot be read is an error.
bool ReadPendingInternalCalls(const std::string& path, std::vector<PendingInternalCall>& calls, std::string& error);
// The owner of a listed call, or null.
const PendingInternalCall* FindPendingInternalCall(const std::vector<PendingInternalCall>& calls,
                                                   const std::string& name);
