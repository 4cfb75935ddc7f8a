#include "Classes/WindowAlerts.h"

#include <string>

#include "Platform/Alerts/SDLMessageBoxPresenter.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Runtime/Core/Logging/EngineLog.h"

void InstallWindowAlertsAtLaunch()
{
    // Made now, before any alert opens, so that it outlives the alert queue that shows through it.
    static SDLMessageBoxPresenter s_Presenter;
    static bool s_Installed = false;
    if (s_Installed)
        return;
    s_Installed = true;
    SetAlertPresenter(&s_Presenter);
    GetDefaultNotificationCenter().AddObserver(
        kApplicationDidFinishLaunchingNotification, nullptr, [](const Notification& notification) {
            auto* application = static_cast<Application*>(const_cast<void*>(notification.sender));
            if (!application)
                return;
            application->GetRunLoop().AddPumpHook([] {
                std::string error;
                if (!s_Presenter.ShowPresented(error) && !error.empty())
                    ErrorString(error + "; the alert stays open");
            });
        });
}
