// The music player's natives. This platform has no music library or system player, so nothing is
// ever playing.
#include "Assets/Editor/NativeBridges/NativeBridgeEntry.h"

NATIVE_BRIDGE_ENTRY int _mediaPlayerIsPlaying()
{
    return 0;
}
