#pragma once
// A received remote notification's payload: a JSON object standing for the platform dictionary.

#include <nlohmann/json.hpp>

class ShellRemotePayload
{
public:
    nlohmann::json dictionary = nlohmann::json::object();
};
