#pragma once
// Assembles a bundle folder the application starts from: "Configuration.json", "Data/mainData"
// with the managers the start preloads and the first scene, "Data/sharedassets0.assets" with the
// first scene's shared assets, "Data/Managed/" with the managed assemblies, and the launch images.
// No editor makes these files here; the source folder gives what it has:
//   Configuration.json   the configuration record (checked; "{}" when absent)
//   Managed/*.dll        the managed assemblies
//   *.png                launch images, copied beside the configuration record
//   Scenes/*.scene       the scenes' names, in name order; the first is the first scene

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

// The serialized main data: player, input, build (with the scene names), graphics, quality and
// time settings, each at its defaults.
std::vector<UInt8> MainDataFileBytes(const std::vector<std::string>& sceneNames);
// A serialized file with no objects: the first scene shares no assets yet.
std::vector<UInt8> EmptySharedAssetsFileBytes();

// False with an error naming the file or folder and what was wrong; the bundle folder is made
// when missing, and files of an earlier bundle there are replaced.
bool AssembleBundle(const std::string& sourceFolder, const std::string& bundleFolder, std::string& error);
