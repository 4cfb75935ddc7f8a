/*
 * Keeps one installed set of collaborators and, on request, hands out a copy whose gaps are filled
 * with the application's own services. The functions ahead of the setter are the defaults for the
 * clock, window size, orientation, indicator and address check. Nothing filled in is written back
 * to the installed set, so a later installation takes effect at the next request.
 */
#include "Assets/Editor/Fennowick/CrossSellEnvironment.h"

#include <strings.h>

#include <chrono>

#include "Assets/Editor/NativeBridges/AnalyticsBridge.h"
#include "Classes/ShellViewCollaborators.h"
#include "Classes/UI/CorvaView.h"
#include "Classes/WWW/CorvaWWWConnectionDelegate.h"
#include "Platform/AppHost/Application.h"
#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Http/HttpClient.h"
#include "Platform/Social/SocialClient.h"

namespace
{
CrossSellEnvironment g_Installed;

double SystemNow()
{
    using namespace std::chrono;
    // Converting to a duration of doubles keeps the fraction of a second.
    return duration_cast<duration<double>>(system_clock::now().time_since_epoch()).count();
}

// The key window is the main one, which the game view fills.
bool GameViewSize(float& width, float& height)
{
    const auto* view = static_cast<const CorvaView*>(ShellGetCorvaView());
    // The outputs stay untouched on failure, so callers must test the result before using them.
    if (!view)
        return false;
    width = view->BoundsWidth();
    height = view->BoundsHeight();
    return true;
}

int StatusBarOrientation()
{
    Application* application = GetSharedApplication();
    // Without an application object the answer is 1, portrait.
    return application ? application->GetStatusBarOrientation() : 1;
}

void SetIndicator(bool visible)
{
    if (Application* application = GetSharedApplication())
        application->SetNetworkActivityIndicatorVisible(visible);
}

// No other program claims a scheme here: only what the URL opener hands to the desktop.
bool OpensWebAddressesOnly(const std::string& url)
{
    return strncasecmp(url.c_str(), "http://", 7) == 0 || strncasecmp(url.c_str(), "https://", 8) == 0;
}
} // namespace

void SetCrossSellEnvironment(const CrossSellEnvironment& environment)
{
    g_Installed = environment;
}

CrossSellEnvironment GetCrossSellEnvironment()
{
    CrossSellEnvironment environment = g_Installed;
    // With no main client yet, this request installs one.
    if (!environment.http)
        environment.http = HttpClient::GetMain() ? HttpClient::GetMain() : InstallMainRunLoopHttpClient();
    if (!environment.notifications)
        environment.notifications = &GetDefaultNotificationCenter();
    if (!environment.analytics)
        environment.analytics = &GetBridgeAnalyticsService();
    if (!environment.social)
        environment.social = &GetSocialClient();
    if (!environment.now)
        environment.now = &SystemNow;
    if (!environment.keyWindowSize)
        environment.keyWindowSize = &GameViewSize;
    if (!environment.statusBarOrientation)
        environment.statusBarOrientation = &StatusBarOrientation;
    if (!environment.setNetworkActivityIndicatorVisible)
        environment.setNetworkActivityIndicatorVisible = &SetIndicator;
    if (!environment.canOpenURL)
        environment.canOpenURL = &OpensWebAddressesOnly;
    return environment;
}
