// A screen prop of the arcade room that plays the news feed's promotional movies full screen, one
// movie a touch in rotation, through the native movie glue (which pauses the engine until the movie
// ends); offline it says so and keeps its place in the rotation. Only web addresses are handed to
// the movie player: the feed is outside input, and a file or other address from it plays nothing.
using System.Runtime.InteropServices;
using CorvaEngine;

public class MovieStreamer : ActivatableObject
{
    [DllImport("__Internal")] static extern void _PlayMovie(string url);

    public const float TouchReach = 20.0f;
    public const int MoviePlayedEvent = 64;
    public const string OfflineTitle = "No connection";
    public const string OfflineMessage = "The movie needs the internet. Please try again when you are online.";
    public const string OfflineButton = "OK";
    public const string RefusedAddressLog = "Movie screen: not a web address, nothing plays: ";

    public GameObject indicator;
    public string[] movieUrls = new string[0];
    public int nextMovie;

    void Start()
    {
        if (CurrentAddressPresent())
            ShowIndicator();
    }

    bool CurrentAddressPresent()
    {
        return movieUrls != null && movieUrls.Length > 0 && nextMovie >= 0 && nextMovie < movieUrls.Length
               && !string.IsNullOrEmpty(movieUrls[nextMovie]);
    }

    public void SetMovies(string[] urls)
    {
        movieUrls = urls ?? new string[0];
        nextMovie = 0;
        if (movieUrls.Length > 0 && !string.IsNullOrEmpty(movieUrls[0]))
            ShowIndicator();
    }

    // The indicator flickers while a movie is to be had.
    public void ShowIndicator()
    {
        if (indicator != null && indicator.GetComponent<SpriteFlicker>() == null)
            indicator.AddComponent<SpriteFlicker>();
    }

    public override void Deactivate() { }

    public override void Activate()
    {
        PlayIfOnline();
    }

    public static bool IsWebAddress(string address)
    {
        return address.StartsWith("http://", System.StringComparison.OrdinalIgnoreCase)
               || address.StartsWith("https://", System.StringComparison.OrdinalIgnoreCase);
    }

    public void PlayIfOnline()
    {
        if (!CurrentAddressPresent() || NativeBinding.Platform != NativeBinding.PhonePlayer)
            return;
        string address = movieUrls[nextMovie];
        if (!IsWebAddress(address))
        {
            Debug.Log(RefusedAddressLog + address);
            return;
        }
        if (Application.internetReachability == 0)
        {
            DeviceUtilityBinding.ShowAlertWithCallback(OfflineTitle, OfflineMessage, OfflineButton, null);
            return;
        }
        if (NativeBinding.Reach("_PlayMovie", address))
            _PlayMovie(address);
        EventTracker.LogEventWithValue((AnalyticsEventId)MoviePlayedEvent);
        nextMovie = (nextMovie + 1) % movieUrls.Length;
    }

    // A touch reaches the screen within its reach while the room shows its home view (a room
    // without a scene controller is always at it).
    public void HandleTouchRay(Ray ray)
    {
        Collider own = GetComponent<Collider>();
        RaycastHit hit;
        if (own == null || !own.Raycast(ray, out hit, TouchReach))
            return;
        ArcadeSceneController scene = ArcadeSceneController.Instance;
        if (scene == null || scene.IsAtHomeView())
            PlayIfOnline();
    }

    void TouchEnded(Ray ray)
    {
        HandleTouchRay(ray);
    }
}
