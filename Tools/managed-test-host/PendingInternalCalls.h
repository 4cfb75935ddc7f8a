#pragma once
// The list of internal calls the engine assembly declares but no registration provides yet: one
// call a line, "Namespace.Class::Method owner", the owner being the topic that will register it;
// "#" starts a comment. Tests that need such a call's native side are skipped while it is listed.

#include <string>
#include <vector>

struct PendingInternalCall
{
    std::string name;
    std::string owner;
};

// False with an error naming the file and line and what was wrong; nothing is kept then.
bool ParsePendingInternalCalls(const std::string& text, const std::string& path,
                               std::vector<PendingInternalCall>& calls, std::string& error);
// A file that does not exist is an empty list; one that cannot be read is an error.
bool ReadPendingInternalCalls(const std::string& path, std::vector<PendingInternalCall>& calls, std::string& error);
// The owner of a listed call, or null.
const PendingInternalCall* FindPendingInternalCall(const std::vector<PendingInternalCall>& calls,
                                                   const std::string& name);
