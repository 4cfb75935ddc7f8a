/*
 * Holds the one ad environment of the process, with defaults in place before anything is
 * installed. Each install fills in a missing network or notification centre, but function pointers
 * left out stay null, so callers test them first.
 */
#include "Classes/Ads/AdEnvironment.h"

#include "Platform/Ads/NoAdNetwork.h"
#include "Platform/AppHost/NotificationCenter.h"

namespace
{
NoAdNetwork g_NoAds;

AdEnvironment DefaultEnvironment()
{
    AdEnvironment environment;
    environment.network = &g_NoAds;
    environment.notifications = &GetDefaultNotificationCenter();
    return environment;
}

// Runs during static initialisation, so the default notification centre has to be available that
// early.
AdEnvironment g_Environment = DefaultEnvironment();
} // namespace

void SetAdEnvironment(const AdEnvironment& environment)
{
    // What is left out is this platform's own: no ads, the default notification centre.
    const AdEnvironment defaults = DefaultEnvironment();
    g_Environment = environment;
    if (!g_Environment.network)
        g_Environment.network = defaults.network;
    if (!g_Environment.notifications)
        g_Environment.notifications = defaults.notifications;
}

const AdEnvironment& GetAdEnvironment()
{
    return g_Environment;
}
