// Runs the arcade scene: its states with their panels, the view modes, the ambient sound, pause and
// the object viewer; the tour, orbit and sway are in the other files of the class. One instance per
// run, surviving scene loads.
using System;
using System.Collections.Generic;
using CorvaEngine;

public partial class ArcadeSceneController : MonoBehaviour
{
    public enum StateEnum
    {
        Intro = 0,
        Welcome = 1,
        MainMenu = 2,
        Reserved3 = 3,
        Reserved4 = 4,
        MenuPanel5 = 5,
        PropPanel6 = 6,
        Arcade = 7,
        Reserved8 = 8,
        MenuPanel9 = 9,
        ListPanel10 = 10,
        ObjectViewer = 11,
    }

    const int kHistoryLength = 5;

    public Transform cameraReference;
    public GameObject welcomePanelLandscape;
    public GameObject welcomePanelPortrait;
    public GameObject mainMenuPanelPortrait;
    public GameObject mainMenuPanelLandscape;
    public GameObject propPanel;
    public GameObject tourPanel;
    public GameObject freeWalkPanel;
    public GameObject panel9;
    public GameObject listPanel;
    public GameObject viewerPanel;
    public GameObject panel5;
    public GameObject introEffect;
    public AudioClip ambientClip;
    public AudioClip welcomeClip;
    public AudioClip welcomeFollowUpClip;
    // What a link poster's own material is copied from, and the overlay it draws over the picture.
    public Material linkMaterialTemplate;
    public Texture linkOverlayTexture;

    public StateEnum state;
    public List<StateEnum> history;
    public ViewMode viewMode;
    public GameObject cameraRig;
    public GameObject cameraObject;
    public Camera sceneCamera;
    public CameraTouchController cameraController;
    public GameObject currentPanel;
    public GameObject viewedObject;
    public AudioSource ambientSource;
    public bool musicWasPlaying;
    GameObject m_SceneRoot;
    bool m_PointerRegistered;
    bool m_Started;

    public static ArcadeSceneController Instance { get; set; }

    public GameObject SceneRoot
    {
        get { return m_SceneRoot; }
        set { m_SceneRoot = value; }
    }

    void Awake()
    {
        if (Instance == null)
        {
            DontDestroyOnLoad(gameObject);
            Instance = this;
            history = new List<StateEnum>();
        }
        else if (Instance != this)
        {
            Destroy(gameObject);
        }
    }

    void OnDestroy()
    {
        if (Instance == this)
            Instance = null;
    }

    void Start()
    {
        if (Instance != this)
            return;
        // A run told to start in a game scene (--scene) replaces the front end before its first
        // frame, as the bootstrap sees: the controller goes with the room it came in.
        if (Application.loadedLevel > 0)
        {
            Instance = null;
            Destroy(gameObject);
            return;
        }
        currentStop = ArcadeSceneNames.FirstStopIndex;
        MarkFirstLaunch();
        InitialiseScene(false);
        m_Started = true;
    }

    // The front end's scene loaded again (back from a game): the controller outlives the room it
    // was started in, whose camera, rig, dolly, panel and sprite UI manager went with it, so it
    // takes up the new room's as on a resume. Other scenes have no room to take.
    void OnLevelWasLoaded(int level)
    {
        if (Instance != this || level != 0 || !m_Started)
            return;
        m_PointerRegistered = false;
        currentPanel = null;
        InitialiseScene(true);
    }

    // The first launch of the application leaves an empty marker file behind.
    static void MarkFirstLaunch()
    {
        string marker = GameUtils.PersistentPath();
        try
        {
            if (System.IO.File.Exists(marker))
                return;
            EventTracker.LogEventWithValue(AnalyticsEventId.FirstLaunch);
            System.IO.File.WriteAllBytes(marker, new byte[0]);
        }
        catch (Exception failure)
        {
            Debug.LogWarning("Arcade scene: the first-launch marker \"" + marker + "\" could not be made: " + failure.Message);
        }
    }

    public void InitialiseScene(bool resuming)
    {
        PlayAmbientLoop();
        if (!m_PointerRegistered)
        {
            if (UIManager.Exists)
            {
                UIManager.Instance.AddPointerListener(HandlePointer);
                m_PointerRegistered = true;
            }
            else
            {
                Debug.LogWarning("Arcade scene: no sprite UI manager, pointer input is not handled");
            }
        }
        cameraObject = GameObject.Find(ArcadeSceneNames.CameraObject);
        cameraRig = GameObject.Find(ArcadeSceneNames.CameraRig);
        m_SceneRoot = GameObject.Find(ArcadeSceneNames.SceneRoot);
        if (cameraObject == null || cameraRig == null || m_SceneRoot == null)
        {
            Debug.LogError("Arcade scene: missing " + MissingNames() + ", the camera is not set up");
        }
        else
        {
            sceneCamera = cameraObject.GetComponent<Camera>();
            cameraController = cameraObject.GetComponent<CameraTouchController>();
            if (cameraController != null)
                cameraController.SelectStopObject(CurrentStopId());
        }
        // Each mini-game of the room checks its parts now, so that one without them is named once
        // at the start and left out.
        foreach (CorvaEngine.Object found in FindObjectsOfType(typeof(MiniGameBase)))
            ((MiniGameBase)found).PartsComplete();
        GameObject dollyObject = GameObject.Find(ArcadeSceneNames.Dolly);
        dolly = dollyObject == null ? null : dollyObject.GetComponent<Animation>();
        if (dolly == null)
            Debug.LogError("Arcade scene: no \"" + ArcadeSceneNames.Dolly + "\" with an Animation, the tour does not move");
        else
            PlayClip(ArcadeSceneNames.LegClip(currentStop), 0f, 0f);
        EnterState(resuming);
    }

    string MissingNames()
    {
        List<string> missing = new List<string>();
        if (cameraObject == null)
            missing.Add("\"" + ArcadeSceneNames.CameraObject + "\"");
        if (cameraRig == null)
            missing.Add("\"" + ArcadeSceneNames.CameraRig + "\"");
        if (m_SceneRoot == null)
            missing.Add("\"" + ArcadeSceneNames.SceneRoot + "\"");
        return string.Join(", ", missing.ToArray());
    }

    void Update()
    {
        if (Instance == this)
            Sway(Time.deltaTime);
    }

    // Asked of the live instance by the callers through Instance.
    public string ModeNameForEvents()
    {
        if (cameraController != null && cameraController.closeUpActive)
            return ArcadeSceneNames.CloseUpModeName;
        return viewMode.ToString();
    }

    void SendToRig(string message, bool value)
    {
        if (cameraRig != null)
            cameraRig.SendMessage(message, value, SendMessageOptions.DontRequireReceiver);
    }

    void SetTouchInput(bool on)
    {
        if (cameraController != null)
            cameraController.touchInputOn = on;
    }

    public void HideStartButton(bool hide)
    {
        if (cameraController != null)
            cameraController.HideStartButton(hide);
    }

    public void HideReplayButton(bool hide)
    {
        if (cameraController != null)
            cameraController.HideReplayButton(hide);
    }

    public void ClearCameraMarkers()
    {
        if (cameraController != null)
            cameraController.RemoveMarkers();
    }
}
