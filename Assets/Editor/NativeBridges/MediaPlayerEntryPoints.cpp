// The music player's natives. This platform has no music library or system player, so nothing is
// ever playing.
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"

NATIVE_BRIDGE_ENTRY int _mediaPlayerIsPlaying()
{
    return 0;
}

// The system music player (the library's own, outside the application).
NATIVE_BRIDGE_ENTRY int _mediaPlayerIsiPodMusicPlaying()
{
    return 0;
}
