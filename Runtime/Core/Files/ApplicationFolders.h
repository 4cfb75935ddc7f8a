#pragma once
// The four well-known folders of the application. Empty when a folder cannot be had.

#include <string>

std::string GetDataFolder();
std::string GetStreamingAssetsFolder();
// Created when missing.
std::string GetPersistentDataPath();
std::string GetCachesFolderPath();
