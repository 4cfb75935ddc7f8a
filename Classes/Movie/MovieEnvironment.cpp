/*
 * Holds the process-wide movie hooks, which have usable defaults before the shell installs its
 * own. Installing replaces the whole set rather than merging into the old one.
 */
#include "Classes/Movie/MovieEnvironment.h"

#include "Platform/AppHost/NotificationCenter.h"
#include "Platform/Media/MoviePlayer.h"

namespace
{
NoMovieSupport g_NoMovies;

MovieEnvironment Defaults()
{
    MovieEnvironment environment;
    environment.factory = &g_NoMovies;
    environment.notifications = &GetDefaultNotificationCenter();
    return environment;
}

MovieEnvironment g_Environment = Defaults();
} // namespace

void SetMovieEnvironment(const MovieEnvironment& environment)
{
    const MovieEnvironment defaults = Defaults();
    g_Environment = environment;
    // The movie context uses the factory without a null check; the hooks left null are tested
    // where they are called.
    if (!g_Environment.factory)
        g_Environment.factory = defaults.factory;
    if (!g_Environment.notifications)
        g_Environment.notifications = defaults.notifications;
}

const MovieEnvironment& GetMovieEnvironment()
{
    return g_Environment;
}
