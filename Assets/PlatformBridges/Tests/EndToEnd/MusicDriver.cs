// Opens the media picker through the binding as the front end's music action does, and logs every
// outcome with the frame it arrived in: the picker answered by the script plays the picked song on
// the application's own player; the second picker, cancelled, leaves the queue count at 0.
using CorvaEngine;

public class MusicDriver : MonoBehaviour
{
    public const int kFirstPickerFrame = 5;
    public const int kSecondPickerFrame = 12;

    void Awake()
    {
        // The natives address the manager's object by name.
        MediaPlayerManager.EnsureInstance();
        MediaPlayerManager.itemsPickedEvent += Picked;
        MediaPlayerManager.pickerCancelledEvent += Cancelled;
        MediaPlayerManager.songChangedEvent += SongChanged;
    }

    void OnDestroy()
    {
        MediaPlayerManager.itemsPickedEvent -= Picked;
        MediaPlayerManager.pickerCancelledEvent -= Cancelled;
        MediaPlayerManager.songChangedEvent -= SongChanged;
    }

    void Update()
    {
        int frame = Time.frameCount;
        if (frame == kFirstPickerFrame || frame == kSecondPickerFrame)
        {
            Debug.Log("music: showing the picker at frame " + frame);
            MediaPlayerBinding.ShowMediaPicker();
        }
    }

    static void Picked(int count)
    {
        MediaPlayerTrack track = MediaPlayerBinding.GetCurrentTrack();
        Debug.Log("music: " + count + " picked at frame " + Time.frameCount + ", playing " + track.artist + " - " +
                  track.title + ", playing " + MediaPlayerBinding.IsPlaying());
    }

    static void Cancelled()
    {
        Debug.Log("music: cancelled at frame " + Time.frameCount + ", queued " + MediaPlayerBinding.NumberOfItemsInPlaylist() +
                  ", playing " + MediaPlayerBinding.IsPlaying());
    }

    static void SongChanged()
    {
        Debug.Log("music: the song changed at frame " + Time.frameCount);
    }
}
