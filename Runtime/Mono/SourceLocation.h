#pragma once
// Finds the source file and line of a stack trace's first project frame, written
// "(at path:line)". The text can carry outside data: numbers beyond the int range clamp and
// nothing is read past the end.

#include <string>

// Returns 1 when the first location lies outside the application folder and a later relative
// one replaced it, else 0; file and line are left untouched when there is no location.
int ExtractSourceLocation(const std::string& stackTrace, int& line, std::string& file);
// The same against an explicit application folder (no engine state).
int ExtractSourceLocationIn(const std::string& stackTrace, const std::string& applicationFolder, int& line,
                            std::string& file);
