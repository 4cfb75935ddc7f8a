// Remote payloads of any shape: the bytes are parsed as JSON and read into an engine record.
#include <cstddef>
#include <cstdint>

#include <nlohmann/json.hpp>

#include "Classes/EnginePlatform/RemoteNotification.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const nlohmann::json payload = nlohmann::json::parse(data, data + size, nullptr, false);
    if (payload.is_discarded())
        return 0;
    const RemoteNotification notification = RemoteNotification::FromDictionary(payload);
    volatile size_t used = notification.alertBody.size() + notification.sound.size() + (size_t)notification.badge +
                           (notification.userInfo ? notification.userInfo->size() : 0);
    (void)used;
    return 0;
}
