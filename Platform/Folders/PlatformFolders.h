#pragma once
// The application's well-known folders on Linux. Each has an environment override so that
// tests and packaged installs never reach into a real home directory unasked:
//   CORVA_BUNDLE_DIR     application contents (default: the folder of the running executable)
//   CORVA_DOCUMENTS_DIR  documents (default: $XDG_DATA_HOME/Corva/Documents)
//   CORVA_LIBRARY_DIR    library (default: $XDG_DATA_HOME/Corva/Library)
//   CORVA_CACHES_DIR     caches (default: $XDG_CACHE_HOME/Corva)
// XDG_DATA_HOME defaults to $HOME/.local/share and XDG_CACHE_HOME to $HOME/.cache.
// An empty result means the folder could not be determined.

#include <string>

// Cached after the first call.
const std::string& GetApplicationContentsPath();
std::string GetDocumentsFolder();
std::string GetLibraryFolder();
// The caches folder (the name is the one the engine's callers use).
std::string GetPathForResource();
// "Roms" beside the documents folder: the game sessions' ROM images and sound files.
std::string GetRomsFolder();
