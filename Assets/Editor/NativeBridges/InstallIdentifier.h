#pragma once
// The identifier the analytics client reports under: a random UUID (version 4) made on first use and
// kept in the library folder, so that it lasts as long as the install and no longer. It stands in
// for the device's network hardware address, which would be a lasting personal identifier handed to
// a third party.

#include <string>

inline constexpr const char* kInstallIdentifierFileName = "InstallIdentifier.txt";

// Whether text is a UUID in its 36-character lower-case form.
bool IsInstallIdentifier(const std::string& text);

// The identifier kept in folder, made and stored when the file is missing or holds anything else;
// empty when no random bytes could be read. A folder that cannot be written gives a fresh
// identifier each time (logged once per failure by the caller).
std::string LoadOrCreateInstallIdentifier(const std::string& folder, std::string& error);
