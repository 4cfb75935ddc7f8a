#pragma once
// The achievement descriptions the bundle ships: a JSON array of objects with "identifier",
// "title", "achievedDescription", "unachievedDescription", "hidden" and "maximumPoints".

#include <string>
#include <vector>

#include "Platform/GameService/GameService.h"

// A missing file holds no descriptions; an unreadable or malformed one fails with the reason,
// naming the file.
bool ReadAchievementDescriptionFile(const std::string& path, std::vector<GameServiceAchievementDescription>& descriptions,
                                    std::string& error);
