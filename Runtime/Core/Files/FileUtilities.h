#pragma once
// Whole-file operations, existence queries and directories. Relative paths resolve against
// the application folder (except in MoveFileOrDirectory).

#include <cstddef>
#include <cstdint>
#include <set>
#include <string>

bool ReadTextFile(std::string& out, const std::string& path);
bool ReadFileBytes(const std::string& path, void* buffer, size_t length);
bool WriteBytesToFile(const void* data, size_t length, const std::string& path);
// 0 when the file cannot be opened.
int64_t GetFileLength(const std::string& path);

bool IsFileCreated(const std::string& path);
bool IsDirectoryCreated(const std::string& path);
bool IsFileInUse(const std::string& path);

// True when the name is skipped by folder listings (hidden, version-control, backup and temporary files).
bool IsIgnoredFolderEntry(const std::string& name);
bool GetFolderContents(const std::string& folder, std::set<std::string>& out);

bool CreateDirectory(const std::string& path);
bool CreateDirectoryRecursive(const std::string& path);
bool DeleteFileOrDirectory(const std::string& path);
bool MoveFileOrDirectory(const std::string& from, const std::string& to);
