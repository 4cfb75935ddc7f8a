// A debugging component: while enabled it logs the picker's outcomes and song changes.
using CorvaEngine;

public class MediaPlayerEventLogger : MonoBehaviour
{
    void OnEnable()
    {
        MediaPlayerManager.itemsPickedEvent += ItemsPicked;
        MediaPlayerManager.songChangedEvent += SongChanged;
        MediaPlayerManager.pickerCancelledEvent += PickerCancelled;
    }

    void OnDisable()
    {
        MediaPlayerManager.itemsPickedEvent -= ItemsPicked;
        MediaPlayerManager.songChangedEvent -= SongChanged;
        MediaPlayerManager.pickerCancelledEvent -= PickerCancelled;
    }

    void ItemsPicked(int count)
    {
        Debug.Log("Media picker: " + count + " songs picked");
    }

    void SongChanged()
    {
        Debug.Log("Media player: the song changed");
    }

    void PickerCancelled()
    {
        Debug.Log("Media picker: cancelled");
    }
}
