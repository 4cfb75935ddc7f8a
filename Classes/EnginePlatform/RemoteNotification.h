#pragma once
// One received remote notification as the engine keeps it.

#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

class RemoteNotification
{
public:
    RemoteNotification();
    ~RemoteNotification();
    RemoteNotification(RemoteNotification&&) noexcept;
    RemoteNotification& operator=(RemoteNotification&&) noexcept;

    // From the payload dictionary: "aps" gives the alert body, show-view flag, badge and sound;
    // every other top-level key goes to the user info. Values of the wrong kind keep the defaults.
    static RemoteNotification FromDictionary(const nlohmann::json& dictionary);

    std::string alertBody;
    bool showView = true;
    int32_t badge = 0;
    std::string sound;
    // Null until a custom key needs it.
    std::unique_ptr<nlohmann::json> userInfo;
};
