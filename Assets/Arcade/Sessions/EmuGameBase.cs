// The common base of every game session: it owns one emulated machine from the scene's start to its
// end. Start-up (machine, screen texture, option, analytics, control mask, sounds, high scores), the
// frame loop with one machine step an iteration, pausing, and the end of the session are the same for
// every game; the machine itself is reached only through the virtual operations a game overrides.
// Sounds and high scores are in EmuGameBaseSounds.cs and EmuGameBaseHighScores.cs.
using System;
using System.Collections;
using System.IO;
using CorvaEngine;

public partial class EmuGameBase : MonoBehaviour
{
    // One registered sound: its clip (may be null) and the kind it plays with when the machine
    // reports none.
    public class Sound
    {
        public AudioClip clip;
        public int kind;

        public Sound(AudioClip clip, int kind)
        {
            this.clip = clip;
            this.kind = kind;
        }
    }

    const string kRomFolderName = "/Roms";
    const string kRomFolderSeparator = "/";
    const string kPlayedAchievementPrefix = "played_";
    const int kPlayedSoundSlots = 64;

    public string[] defaultInitials = { "ACE", "BOB", "CAT", "DAN", "EVE", "FOX", "GUS", "HAL", "IVY", "JAY" };
    public char[] initialsAlphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-!".ToCharArray();
    public GameObject[] firstCoinMenuPages = new GameObject[0];
    public string gameKey = "";
    public SoundBank soundBank;
    public int[] playedSounds;
    public GameObject[] squareScreenCabinets = new GameObject[0];
    public GameObject[] wideScreenCabinets = new GameObject[0];
    public string[] cabinetVariantNames = new string[0];
    public string[] cabinetStyleNames = new string[0];
    public GameObject cabinet;
    public GameObject squareCabinetPrefab;
    public GameObject wideCabinetPrefab;
    public HighScores.HighScoreEntry[] storedHighScores;
    public GameObject loadingOverlay;
    public int targetFrameRate = 60;
    public int highScoreEntrySize = 7;
    public int highScoreEntryCount;
    public bool machineReady;
    public bool paused;
    public int controlBits;
    public int oneShotControlMask;
    public bool servicesEnabled = true;
    public int cabinetVariant;
    public bool menuOpen = true;
    public bool fadeInPortraitLayouts;
    public bool fadeInLandscapeLayouts = true;
    public bool firstCoinPending = true;
    public int lastTouchCount;
    public IntPtr machineHandle;

    int m_PlayerIndex;
    bool m_ProgressiveSteering;
    // One instance for every end-of-frame wait: the loop allocates nothing per frame.
    readonly WaitForEndOfFrame m_EndOfFrame = new WaitForEndOfFrame();

    public int playerIndex
    {
        get { return m_PlayerIndex; }
        set { m_PlayerIndex = value; }
    }

    public bool progressiveSteering
    {
        get { return m_ProgressiveSteering; }
        set { m_ProgressiveSteering = value; }
    }

    // The virtual-operation contract, in its order (the machine's own operations are in
    // EmuGameBaseMachine.cs); the base does nothing where a game must act.
    public virtual void UpdateControls() { }
    public virtual void SaveGameOption() { }
    public virtual void ApplyFrameRateSetting() { }
    public virtual void LoadGameOption() { }
    public virtual void LoadSoundTable() { }
    public virtual void SetupControlMask() { }
    public virtual bool SetupScreenTexture() { return false; }
    public virtual bool InitializeMachine() { return false; }

    // The parent of the persistent data folder, the ROM folder's name, the game key.
    public string RomFolder
    {
        get { return DownloadsRoot + kRomFolderSeparator + gameKey; }
    }

    public static string DownloadsRoot
    {
        get { return Path.GetDirectoryName(Application.persistentDataPath) + kRomFolderName; }
    }

    // The largest ROM image of the machines is a few megabytes: a file past this is no image of theirs.
    public const long MaxRomImageBytes = 16 << 20;

    // The whole file; a missing or unreadable file, or one of more than maximumBytes (refused from its
    // length before it is read), raises to the caller.
    public static byte[] ReadFileBytes(string path, long maximumBytes)
    {
        using (FileStream stream = new FileStream(path, FileMode.Open, FileAccess.Read))
        {
            long length = stream.Length;
            if (length > maximumBytes)
                throw new IOException(path + " holds " + length + " bytes, more than the " + maximumBytes + " a ROM image may have");
            byte[] bytes = new byte[length];
            int done = 0;
            while (done < length)
            {
                int read = stream.Read(bytes, done, (int)(length - done));
                if (read <= 0)
                    throw new IOException("Could not read all of " + path);
                done += read;
            }
            return bytes;
        }
    }

    public virtual void Start()
    {
        MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
        if (registry != null)
            loadingOverlay = registry.CreatePopup();
        StartCoroutine(SetUpSession());
        StartFrameLoop();
    }

    // Runs once, from Start, after the set-up coroutine was started.
    public void StartFrameLoop()
    {
        StartCoroutine(FrameLoop());
    }

    IEnumerator SetUpSession()
    {
        yield return new WaitForSeconds(0.0f);
        playerIndex = 0;
        controlBits = 0;
        oneShotControlMask = ~controlBits;
        try
        {
            RunSetUpSteps();
        }
        catch (Exception e)
        {
            // A failing step must not leave the loading popup up for good: the session idles instead.
            Debug.LogError("Session " + gameKey + ": set-up failed, the session idles: " + e);
            machineReady = false;
        }
        if (loadingOverlay != null)
        {
            Destroy(loadingOverlay);
            loadingOverlay = null;
        }
        AnimateScreenEffect(false);
    }

    void RunSetUpSteps()
    {
        Debug.Log("Session " + gameKey + ": initialising the machine");
        machineReady = InitializeMachine();
        Debug.Log("Session " + gameKey + ": setting up the screen texture");
        machineReady = machineReady && SetupScreenTexture();
        Debug.Log("Session " + gameKey + ": loading the game option");
        LoadGameOption();
        SessionEvents.contextText = gameKey;
        SessionEvents.LogEvent(gameKey + SessionEvents.GameStartedSuffix);
        SessionEvents.StartTimedEvent(gameKey + SessionEvents.GamePlayedSuffix);
        if (machineReady)
        {
            SetupControlMask();
            if (servicesEnabled)
            {
                CreateSoundBank();
                Debug.Log("Session " + gameKey + ": loading the sound table");
                LoadSoundTable();
                Debug.Log("Session " + gameKey + ": setting up the high scores");
                InitializeHighScores();
            }
        }
        if (TicketTracker.instance != null)
            TicketTracker.instance.ReportAchievementProgress(kPlayedAchievementPrefix + gameKey, 100.0f, false);
    }

    IEnumerator FrameLoop()
    {
        yield return m_EndOfFrame;
        bool selected = GameUtils.IsSelectedDeviceOnIos();
        if (selected)
        {
            ApplyFrameRateSetting();
            Application.targetFrameRate = targetFrameRate;
        }
        while (true)
        {
            if (!machineReady || paused || loadingOverlay != null)
            {
                yield return m_EndOfFrame;
                continue;
            }
            MachineStep();
            if (selected)
                yield return m_EndOfFrame;
            else
                yield return null;
        }
    }

    // One machine step, in its fixed order.
    public void MachineStep()
    {
        UpdateControls();
        RunFrame();
        if (servicesEnabled && !MediaPlayerBinding.IsPlaying())
        {
            CollectPlayedSounds();
            PlayCollectedSounds();
        }
        RenderScreen();
        controlBits &= ~oneShotControlMask;
    }

    public virtual void Update()
    {
        int touches = Input.touchCount;
        if (!menuOpen && !firstCoinPending && lastTouchCount == 0 && touches > 0)
            AnimateScreenEffect(false);
        lastTouchCount = touches;
    }

    public void SetPaused(bool p)
    {
        paused = p;
        if (soundBank != null)
            soundBank.SetPaused(p);
        if (cabinetController != null)
        {
            if (p)
                cabinetController.Suspend();
            else
                cabinetController.Resume();
        }
    }

    // The shared buttons and the touch controls of the cabinet: hidden while a menu covers the game
    // (the controls also while the first coin is pending), else shown and faded out.
    public virtual void AnimateScreenEffect(bool menuOpen)
    {
        this.menuOpen = menuOpen;
        AnimateCabinetControls(menuOpen);
    }

    public virtual void ReportPlayStatistics(int score)
    {
        if (TicketTracker.instance != null)
            TicketTracker.instance.RecordScore(score, gameKey);
        NotificationSettings.ClearNotifications();
    }

    // Called by each game when its machine is released.
    public void EndSession()
    {
        SessionEvents.EndTimedEvent(gameKey + SessionEvents.GamePlayedSuffix);
        SaveGameOption();
        UpdateHighScores();
        Application.targetFrameRate = 60;
    }
}
