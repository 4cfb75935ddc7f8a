// Test calls of the game-service topic: the local game service on a store file of the test's own
// (null when it opened, else the reason; an empty player ID configures none), no service at all,
// and the failed score reports the game-center natives keep for the next sign-in.
using System.Runtime.CompilerServices;

namespace CorvaTests
{
    public static partial class Native
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern string UseLocalGameService(string storePath, string playerID, string playerAlias);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void RemoveTestGameService();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern int PendingGameCenterReports();
    }
}
