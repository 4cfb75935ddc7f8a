#pragma once
// Scripts' addresses handed to the desktop's URL opener. Only http and https addresses go: a text
// that begins with '-', holds control characters, or has another scheme (a "file" URL would run
// a local file's handler) is refused with a logged error.

#include <string>

// False when the text was refused or the opener could not start.
bool OpenURL(const std::string& url);
// Empty when the text may be opened, else what is wrong with it.
std::string CheckURLForOpening(const std::string& url);
