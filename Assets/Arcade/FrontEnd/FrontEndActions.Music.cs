// The music actions: the device's system player picks up the player's songs; the menu's action then
// repeats the whole pick in the player's own order.
using CorvaEngine;

public partial class FrontEndActions
{
    public const int RepeatAll = 3;
    public const int ShuffleDefault = 0;

    public void PickMusic()
    {
        MediaPlayerBinding.UseApplicationMusicPlayer(false);
        MediaPlayerBinding.ShowMediaPicker();
        MediaPlayerBinding.SetRepeatAndShuffle(RepeatAll, ShuffleDefault);
    }

    public void MenuPickMusic()
    {
        ValueEvent(7);
        PickMusic();
    }
}
