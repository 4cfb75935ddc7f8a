// The one place that decides to which orientations the device may turn the interface, and that tells
// the menus, the cabinet scene and the controls when the orientation the application works in has
// changed. The application never sets the orientation itself: it switches the four auto-rotation
// permissions and follows the orientation the system then chooses, on the phone only.
using System;
using CorvaEngine;

public class OrientationManager : MonoBehaviour
{
    public enum RotationMode
    {
        Any = 0,
        Locked = 1,
        LandscapeOnly = 2,
        PortraitOnly = 3,
    }

    public const int Portrait = 1;
    public const int PortraitUpsideDown = 2;
    public const int LandscapeLeft = 3;
    public const int LandscapeRight = 4;
    const string kObjectName = "OrientationManager";
    const string kRecheckMethod = "RecheckOrientation";

    // Zero until the manager wakes.
    public static int currentOrientation;
    public static OrientationManager instance;
    static OrientationChangedHandler s_OrientationChanged;

    public int orientation;

    public static event OrientationChangedHandler OrientationChanged
    {
        add { s_OrientationChanged = (OrientationChangedHandler)Delegate.Combine(s_OrientationChanged, value); }
        remove { s_OrientationChanged = (OrientationChangedHandler)Delegate.Remove(s_OrientationChanged, value); }
    }

    // The live manager, made on an object of its own when there is none.
    public static OrientationManager Instance
    {
        get
        {
            if (instance == null)
                new GameObject(kObjectName).AddComponent<OrientationManager>();
            return instance;
        }
    }

    public int Orientation
    {
        get { return orientation; }
        set { orientation = value; }
    }

    public static bool IsLandscape()
    {
        return currentOrientation == LandscapeLeft || currentOrientation == LandscapeRight;
    }

    public void Awake()
    {
        if (instance != null && instance != this)
        {
            Destroy(gameObject);
            return;
        }
        instance = this;
        DontDestroyOnLoad(this);
        currentOrientation = (int)Screen.orientation;
        // The instance's copy holds it from waking: a menu built before the start's announcement is
        // built for it, so the announcement is no turn.
        orientation = currentOrientation;
        ApplyPlatformRotation(RotationMode.Any);
    }

    public void OnDestroy()
    {
        if (instance == this)
            instance = null;
    }

    // Subscribers registered while the scene was set up hear the starting orientation.
    public void Start()
    {
        SetOrientation(currentOrientation);
    }

    public void Update()
    {
        CheckOrientation();
    }

    public void SetOrientation(int newOrientation)
    {
        currentOrientation = newOrientation;
        orientation = currentOrientation;
        RaiseOrientationChanged(newOrientation);
    }

    public void RaiseOrientationChanged(int newOrientation)
    {
        OrientationChangedHandler listeners = s_OrientationChanged;
        if (listeners != null)
            listeners(newOrientation);
    }

    public void NotifyCurrentOrientation()
    {
        SetOrientation(currentOrientation);
    }

    public int GetScreenOrientation()
    {
        return (int)Screen.orientation;
    }

    // Adopts the screen's orientation when it changed to one the application permits; off the phone
    // the first orientation stays.
    public void CheckOrientation()
    {
        int screen = GetScreenOrientation();
        if (screen == currentOrientation)
            return;
        if (NativeBinding.Platform != NativeBinding.PhonePlayer)
            return;
        bool allowed;
        switch (screen)
        {
            case Portrait: allowed = Screen.autorotateToPortrait; break;
            case PortraitUpsideDown: allowed = Screen.autorotateToPortraitUpsideDown; break;
            case LandscapeLeft: allowed = Screen.autorotateToLandscapeLeft; break;
            case LandscapeRight: allowed = Screen.autorotateToLandscapeRight; break;
            default: allowed = false; break;
        }
        if (allowed)
            SetOrientation(screen);
    }

    public void ApplyPlatformRotation(RotationMode mode)
    {
        if (NativeBinding.Platform != NativeBinding.PhonePlayer)
        {
            Screen.autorotateToPortrait = false;
            Screen.autorotateToPortraitUpsideDown = false;
            Screen.autorotateToLandscapeLeft = false;
            Screen.autorotateToLandscapeRight = false;
            return;
        }
        bool portrait, landscape;
        switch (mode)
        {
            case RotationMode.Any: portrait = true; landscape = true; break;
            case RotationMode.Locked: portrait = false; landscape = false; break;
            case RotationMode.LandscapeOnly: portrait = false; landscape = true; break;
            case RotationMode.PortraitOnly: portrait = true; landscape = false; break;
            default: Invoke(kRecheckMethod, 0.0f); return;
        }
        Screen.autorotateToPortrait = portrait;
        Screen.autorotateToPortraitUpsideDown = portrait;
        Screen.autorotateToLandscapeLeft = landscape;
        Screen.autorotateToLandscapeRight = landscape;
        Invoke(kRecheckMethod, 0.0f);
    }

    // Run once after the permissions changed, so that an orientation just permitted is adopted.
    public void RecheckOrientation()
    {
        CheckOrientation();
    }

    // The screen's sides as they are in portrait; zero before the orientation is known.
    public static float GetPortraitScreenWidth()
    {
        if (currentOrientation == Portrait || currentOrientation == PortraitUpsideDown)
            return Screen.width;
        return IsLandscape() ? Screen.height : 0f;
    }

    public static float GetPortraitScreenHeight()
    {
        if (currentOrientation == Portrait || currentOrientation == PortraitUpsideDown)
            return Screen.height;
        return IsLandscape() ? Screen.width : 0f;
    }
}
