// Whether the kit runs in play mode. This program is always a player, so it starts from the
// engine's answer and only tests turn it off, to reach the edit-time watches and snapshots that
// every "outside play mode" branch of the kit reads from here.
using CorvaEngine;

internal static class SpriteKitPlayMode
{
    static bool s_Read;
    static bool s_Playing;

    internal static bool IsPlaying
    {
        get
        {
            if (!s_Read)
            {
                s_Playing = Application.isPlaying;
                s_Read = true;
            }
            return s_Playing;
        }
        set
        {
            s_Playing = value;
            s_Read = true;
        }
    }
}
