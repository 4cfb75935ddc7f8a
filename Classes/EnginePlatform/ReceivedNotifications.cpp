/*
 * Keeps one process-wide store of received notifications, the device token and the registration
 * error. The add and set functions fill it with copies or converted records, so the shell's
 * objects need not outlive the call. The getters lend references and pointers into the store, and
 * the clear and set functions end the life of what those point at.
 */
#include "Classes/EnginePlatform/ReceivedNotifications.h"

#include "Classes/EnginePlatform/RemoteNotification.h"
#include "Classes/EnginePlatform/ShellCollaborators.h"
#include "Platform/Notifications/ShellDeviceToken.h"
#include "Platform/Notifications/ShellError.h"
#include "Platform/Notifications/ShellLocalNotification.h"
#include "Platform/Notifications/ShellRemotePayload.h"

namespace
{
struct Received
{
    std::vector<std::unique_ptr<LocalNotificationHolder>> local;
    std::vector<std::unique_ptr<RemoteNotification>> remote;
    std::unique_ptr<std::vector<uint8_t>> deviceToken;
    std::string registrationError;
};

Received& GetReceived()
{
    // Built on the first call, so it does not depend on the initialisation order of other globals.
    static Received received;
    return received;
}
} // namespace

// Defined here, where ShellLocalNotification is complete; the header only declares it, and
// unique_ptr needs the full type to destroy it.
LocalNotificationHolder::LocalNotificationHolder() = default;
LocalNotificationHolder::~LocalNotificationHolder() = default;

const std::vector<std::unique_ptr<LocalNotificationHolder>>& GetReceivedLocalNotifications()
{
    return GetReceived().local;
}

const std::vector<std::unique_ptr<RemoteNotification>>& GetReceivedRemoteNotifications()
{
    return GetReceived().remote;
}

const std::vector<uint8_t>* GetRemoteNotificationDeviceToken()
{
    return GetReceived().deviceToken.get();
}

const std::string& GetRemoteNotificationRegistrationError()
{
    return GetReceived().registrationError;
}

void ClearReceivedLocalNotifications()
{
    GetReceived().local.clear();
}

void ClearReceivedRemoteNotifications()
{
    GetReceived().remote.clear();
}

void AddReceivedLocalNotification(const ShellLocalNotification* notification)
{
    if (!notification)
        return;
    auto holder = std::make_unique<LocalNotificationHolder>();
    holder->notification = std::make_unique<ShellLocalNotification>(*notification);
    GetReceived().local.push_back(std::move(holder));
}

void AddReceivedRemoteNotification(const ShellRemotePayload* payload)
{
    if (!payload)
        return;
    // Only a null payload is dropped. A payload whose dictionary is not a JSON object still adds a
    // record, holding the defaults.
    GetReceived().remote.push_back(
        std::make_unique<RemoteNotification>(RemoteNotification::FromDictionary(payload->dictionary)));
}

void SetRemoteNotificationDeviceToken(const ShellDeviceToken* token)
{
    // A null token removes the stored one. Either way the old vector is freed, so a pointer from
    // GetRemoteNotificationDeviceToken must not be kept across this call.
    GetReceived().deviceToken = token ? std::make_unique<std::vector<uint8_t>>(token->bytes) : nullptr;
}

void SetRemoteNotificationRegistrationError(const ShellError* error)
{
    // A null error and one without a description both store the fixed text.
    GetReceived().registrationError =
        error && error->hasDescription ? error->localizedDescription : std::string("unknown error");
}
