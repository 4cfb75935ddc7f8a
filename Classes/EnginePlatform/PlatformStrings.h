#pragma once
// Texts handed between the engine and the platform's string values. Both are UTF-8 here; a
// platform string that is absent or not well-formed UTF-8 becomes the empty text, and the
// other way round.

#include <string>

std::string PlatformStringToText(const std::string* platformString);
std::string CStringToPlatformString(const char* text);
// Through CStringToPlatformString: the text ends at its first NUL.
std::string TextToPlatformString(const std::string& text);
