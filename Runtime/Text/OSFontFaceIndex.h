#pragma once
// The process-wide index of the operating system's font faces by family name and style bits,
// built once from the system font folders, with each face described by the system font table
// when it lists the file and by FreeType otherwise.

#include <cstdint>
#include <map>
#include <string>

#include "Runtime/Text/FontFaceCache.h"

struct OSFontFaceRef
{
    std::string path;
    int faceIndex = 0;
};

using OSFontFaceIndex = std::map<FontFaceKey, OSFontFaceRef>;

// One face of one font file. faceCount becomes the file's number of faces whenever the table lists
// the file or FreeType opens it.
bool GetOSFontFaceInfo(const std::string& path, std::string& familyName, std::string& styleName, int32_t& styleFlags,
                       int32_t& faceFlags, int faceIndex, int32_t& faceCount);

// Builds the index anew and makes it the module's.
void BuildOSFontFaceIndex();
// Null until the first build and after CleanupFreeType.
const OSFontFaceIndex* GetOSFontFaceIndex();
void DestroyOSFontFaceIndex();

// Whether a face's style name is a plain name of the style bits ("Regular" or "Book" for 0,
// "Bold Italic" or "Bold Oblique" for 3, ...): such a face replaces an earlier one of its key.
bool IsCanonicalStyleName(int styleBits, const std::string& styleName);
