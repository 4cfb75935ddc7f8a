#pragma once
// Path-name arithmetic on "/"-separated text, and the application folder that relative paths
// resolve against.

#include <string>
#include <vector>

bool IsAbsoluteFilePath(const std::string& path);
std::string PathToAbsolutePath(const std::string& path);

const std::string& GetApplicationFolder();
void SetApplicationFolder(const std::string& folder);

std::string AppendPathName(const std::string& a, const std::string& b);
std::string AppendPathNameExtension(const std::string& path, const std::string& extension);
std::string GetPathNameExtension(const std::string& path);
std::string DeletePathNameExtension(const std::string& path);
std::string GetLastPathNameComponent(const std::string& path);
std::string DeleteLastPathNameComponent(const std::string& path);
std::vector<std::string> SplitString(const char* characters, size_t length, char separator);

// Joins a name that came from outside (a URL, a script, a data file) into a folder the engine
// writes to or deletes in. Refuses, with a logged error naming both, an empty name, an absolute
// name, or one with a ".." component, so the result never leaves the folder.
bool AppendPathNameWithinFolder(const std::string& folder, const std::string& name, std::string& out);
