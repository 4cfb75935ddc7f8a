#pragma once
// Assembles a bundle folder the application starts from: "Configuration.json", "Data/mainData"
// with the managers the start preloads and the first scene, "Data/sharedassets0.assets" with the
// first scene's shared assets, "Data/corva default resources" with the built-in font, "Data/Managed/" with the managed assemblies, and the launch images.
// No editor makes these files here; the source folder gives what it has:
//   Configuration.json   the configuration record (checked; "{}" when absent)
//   Managed/*.dll        the managed assemblies (with those the caller names, which are built)
//   *.png                launch images, copied beside the configuration record
//   Scenes/*.scene       the scenes' names, in name order; the first is the first scene, whose
//                        description (SampleScene.h) gives the objects of the main data and the
//                        first scene's shared assets; each later scene must be empty ("{}") and
//                        is written as an empty level file ("level0" on) with empty shared assets

#include <string>
#include <vector>

#include "Runtime/Core/BaseTypes.h"

struct FirstScene;

// The serialized main data: player, input, build (with the scene names), graphics, quality, time
// and audio settings at their defaults (the audio's m_DisableAudio from the scene), the script manager with the engine assembly and the scene's
// script assemblies, then the first scene's objects (neither for a scene without objects or assemblies).
std::vector<UInt8> MainDataFileBytes(const std::vector<std::string>& sceneNames, const FirstScene* scene = nullptr);

// The engine's classes the tool writes, registered once a process as the application's start
// registers them, so that a process that reads a built bundle back makes its objects as themselves.
void RegisterBundleClasses();

// False with an error naming the file or folder and what was wrong; the bundle folder is made
// when missing, and files of an earlier bundle there are replaced. The extra assemblies are
// copied into "Data/Managed" after those of the source folder.
bool AssembleBundle(const std::string& sourceFolder, const std::string& bundleFolder,
                    const std::vector<std::string>& extraAssemblies, std::string& error);
