// The sessions' analytics: the current game, log lines, timed starts and ends and events with
// parameters, all sent through the analytics binding under the event tracker's names.
using System.Collections.Generic;

internal static class SessionEvents
{
}
