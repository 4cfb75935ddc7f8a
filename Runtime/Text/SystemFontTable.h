#pragma once
// The built-in description of the phone system's font files: for each file base name (the file
// name without folder and extension, case-sensitive) and face index, the family name, style name
// and the two flag words FreeType reports for that face. One row set per OS release range; only
// the running release's set is loaded. A file listed without face rows answers "not listed", so
// the face index opens it with FreeType.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

struct SystemFontFaceInfo
{
    const char* familyName;
    const char* styleName;
    // FreeType's style flags: 1 italic, 2 bold.
    int32_t styleFlags;
    // FreeType's face flags (0x1 scalable, 0x8 SFNT, 0x10 horizontal, 0x40 kerning, 0x800 hinter, ...).
    int32_t faceFlags;
};

using SystemFontTable = std::map<std::string, std::map<int32_t, SystemFontFaceInfo>>;

// One row of a row set. A row with face index -1 only lists the file.
struct SystemFontRow
{
    const char* file;
    int32_t faceIndex;
    SystemFontFaceInfo info;
};

// The OS release the row set follows, as the shell's version flags give it.
struct SystemFontOSVersion
{
    bool atLeast4_2 = true;
    bool atLeast5_0 = true;
    bool atLeast6_0 = true;
    bool atLeast7_0 = true;
    bool atLeast8_0 = true;
};
// The shell sets it at start-up; until then the release is 8.1.
void SetSystemFontOSVersion(const SystemFontOSVersion& version);
const SystemFontOSVersion& GetSystemFontOSVersion();

// Appends the rows of the release's set, in the set's order; none below 4.2.
using SystemFontRowSource = void (*)(const SystemFontOSVersion& version, std::vector<SystemFontRow>& rows);
void GetBuiltinSystemFontRows(const SystemFontOSVersion& version, std::vector<SystemFontRow>& rows);
// Tests install their own rows; null restores the built-in sets.
void SetSystemFontRowSource(SystemFontRowSource source);

// Fills an empty table with the running release's set; a table with rows is left alone.
void InitSystemFontTable(SystemFontTable& table);

// The process's table, made empty when FreeType starts and destroyed when it stops.
void CreateSystemFontTable();
void DestroySystemFontTable();
SystemFontTable* GetSystemFontTable();

// True when the file is listed with faces: faceCount becomes its number of faces, and found 1 with
// the face's names and flags when it has the face index, else 0 with those outputs untouched.
// False (every output untouched) for a file not listed, or before FreeType starts.
bool LookupSystemFont(const std::string& fileBaseName, int32_t faceIndex, std::string& familyName,
                      std::string& styleName, int32_t& styleFlags, int32_t& faceFlags, int32_t& faceCount,
                      uint8_t& found);
