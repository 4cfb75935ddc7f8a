#pragma once
// The fixed table between key codes (0-569) and key names used by the serialized axis settings.

#include <string>

constexpr int kKeyCodeCount = 570;
constexpr int kMouseButtonKeyCode = 323;  // mouse button n is 323 + n

// Builds both tables once; later calls do nothing.
void InitializeKeyNameTables();
// Empty for a code that has no name.
const std::string& KeyCodeToName(int code);
// Exact, case-sensitive; 0 for a name that is not in the table.
int NameToKeyCode(const std::string& name);
