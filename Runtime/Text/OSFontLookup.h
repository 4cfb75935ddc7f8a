#pragma once
// The operating system's side of the glyph search: the font files of the system font folders,
// and the family names tried after a font's own.

#include <string>
#include <vector>

// Replaces the list's contents with the font files (extension ttf, ttc, otf or dfont in any case)
// of the system font folders, each folder read one level deep, in byte order of the full paths.
// The folders come from the platform's font folder source, asked anew on every scan.
void ScanSystemFontDirectory(std::vector<std::string>& paths);
// The 11 fallback family names, in search order.
const std::vector<std::string>& GetFallbackFontNames();
// The folders of the last scan.
const std::vector<std::string>& GetSystemFontFolders();

// Made empty when FreeType starts and destroyed when it stops.
void CreateOSFontLookupLists();
void DestroyOSFontLookupLists();
