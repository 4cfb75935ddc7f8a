// The rating-prompt binding's natives over the bridge's rating-prompt service.
#include <string>

#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"
#include "Assets/Editor/NativeBridges/RatingPrompt.h"

// The limits live in memory only, since Save writes just the counts and answers; a new run starts
// from the defaults until they are set again. Setting one never prompts by itself.
NATIVE_BRIDGE_ENTRY void _ratingPromptSetDaysUntilPrompt(double days)
{
    GetBridgeRatingPrompt().SetDaysUntilPrompt(days);
}

NATIVE_BRIDGE_ENTRY void _ratingPromptSetUsesUntilPrompt(int uses)
{
    GetBridgeRatingPrompt().SetUsesUntilPrompt(uses);
}

NATIVE_BRIDGE_ENTRY void _ratingPromptSetSignificantEventsUntilPrompt(int events)
{
    GetBridgeRatingPrompt().SetSignificantEventsUntilPrompt(events);
}

NATIVE_BRIDGE_ENTRY void _ratingPromptSetTimeBeforeReminding(double days)
{
    GetBridgeRatingPrompt().SetTimeBeforeReminding(days);
}

NATIVE_BRIDGE_ENTRY void _ratingPromptSetDebug(int debug)
{
    GetBridgeRatingPrompt().SetDebug(debug != 0);
}

NATIVE_BRIDGE_ENTRY void _ratingPromptSetAppId(const char* appId)
{
    // A std::string must not be built from a null pointer, so null becomes the empty text.
    GetBridgeRatingPrompt().SetAppId(appId ? appId : "");
}

NATIVE_BRIDGE_ENTRY void _ratingPromptSetRatingPageAddress(const char* address)
{
    // A null address replaces the default prefix with nothing, leaving the app id alone as the
    // page.
    GetBridgeRatingPrompt().SetRatingPageAddress(address ? address : "");
}

NATIVE_BRIDGE_ENTRY void _ratingPromptAppLaunched(int canPrompt)
{
    GetBridgeRatingPrompt().AppLaunched(canPrompt != 0);
}

NATIVE_BRIDGE_ENTRY void _ratingPromptAppEnteredForeground(int canPrompt)
{
    GetBridgeRatingPrompt().AppEnteredForeground(canPrompt != 0);
}

NATIVE_BRIDGE_ENTRY void _ratingPromptUserDidSignificantEvent(int canPrompt)
{
    GetBridgeRatingPrompt().UserDidSignificantEvent(canPrompt != 0);
}

// Asks without checking the conditions; only a prompt already open or waiting holds it back.
NATIVE_BRIDGE_ENTRY void _ratingPromptShowPrompt()
{
    GetBridgeRatingPrompt().ShowPrompt();
}

// Opens the page without marking the application as rated, which only the prompt's own rate button
// does.
NATIVE_BRIDGE_ENTRY void _ratingPromptRateApp()
{
    GetBridgeRatingPrompt().RateApp();
}

NATIVE_BRIDGE_ENTRY void _ratingPromptCloseModal()
{
    GetBridgeRatingPrompt().CloseModal();
}
