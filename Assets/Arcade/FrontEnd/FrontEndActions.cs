// The actions the front end's buttons name: each button carries, in the scene data, the name of one
// of these parameterless methods, which the kit invokes on tap. Most report one analytics event and
// forward to the object that does the work, looked up at the moment of the tap; an absent target
// makes the action do nothing. The room's camera controller is the cabinet-focus controller, and
// the scene controller the room's state machine; FrontEndActions.Cabinet.cs says which of their
// operations each cabinet action reaches.
using CorvaEngine;

public partial class FrontEndActions : MonoBehaviour
{
    // The analytics key the cabinet actions report the focused cabinet under.
    public const string CabinetKey = "cabinet";
    // The other keys: the view mode, the state gone back to, the chosen option and player.
    public const string ViewKey = "view";
    public const string StateKey = "state";
    public const string OptionKey = "option";
    public const string PlayerKey = "player";
    public const string LeaderboardSuffix = "_board";
    public const string OverallLeaderboard = "arcade.tickets";
    // The front-end scene, scene 0 of the bundle.
    public const string FrontEndSceneName = "Arcade";
    public const string LogOnlyLine = "Front end: action tapped";

    MenuScreen m_MenuScreen;
    public int optionValue;

    public MenuScreen menuScreen
    {
        get { return m_MenuScreen; }
        set { m_MenuScreen = value; }
    }

    void Awake()
    {
        m_MenuScreen = (MenuScreen)FindObjectOfType(typeof(MenuScreen));
    }

    // Shared look-ups.

    public static CameraTouchController FocusController()
    {
        Camera main = Camera.main;
        return main == null ? null : main.GetComponent<CameraTouchController>();
    }

    public static bool IsCabinetFocused()
    {
        CameraTouchController focus = FocusController();
        return focus != null && focus.selectedObject != null;
    }

    public static string FocusedCabinetName()
    {
        CameraTouchController focus = FocusController();
        return focus == null || focus.selectedObject == null ? "" : focus.selectedObject.name;
    }

    static ArcadeSceneController Scene()
    {
        return ArcadeSceneController.Instance;
    }

    // The scene controller's view mode, 1 (the tour) or 2 (walking); the first without a controller.
    static bool InSecondViewMode()
    {
        ArcadeSceneController scene = Scene();
        return scene != null && scene.viewMode == ViewMode.FreeWalk;
    }

    static void ValueEvent(int id)
    {
        EventTracker.LogEventWithValue((AnalyticsEventId)id);
    }

    static void ParamEvent(int id)
    {
        EventTracker.LogEventWithParams((AnalyticsEventId)id, CabinetKey, FocusedCabinetName());
    }

    static void ParamEvent(int id, string key, string value)
    {
        EventTracker.LogEventWithParams((AnalyticsEventId)id, key, value);
    }

    // The named events: the tracker's context text (the current game's key) followed by the
    // action's own suffix.
    public static string BuildContextEventName(string suffix)
    {
        return EventTracker.GamePrefix + suffix;
    }

    static void NamedEvent(string suffix)
    {
        EventTracker.LogEvent(BuildContextEventName(suffix));
    }

    static EmuGameBase Session()
    {
        return (EmuGameBase)FindObjectOfType(typeof(EmuGameBase));
    }

    public void ShowPanelPage(int n)
    {
        if (m_MenuScreen != null && OrientationManager.Instance != null)
            m_MenuScreen.OpenMenu(OrientationManager.Instance.Orientation, n);
    }

    public void ChangeSceneState(int s)
    {
        ArcadeSceneController scene = Scene();
        if (scene != null)
            scene.ChangeState((ArcadeSceneController.StateEnum)s);
    }

    // Game-center actions.

    public void ShowAchievements()
    {
        if (ScoreManager.Instance != null)
            ScoreManager.Instance.ShowAchievements();
    }

    // The second button of the same effect.
    public void ShowAchievementsB()
    {
        ShowAchievements();
    }

    public void ShowLeaderboards()
    {
        if (ScoreManager.Instance != null)
            ScoreManager.Instance.ShowLeaderboards(1);
    }

    // The leaderboard the host session's game reports its scores to (the tracker's identifier), so
    // that the board shown is the board that holds the player's scores.
    public void ShowGameLeaderboard()
    {
        EmuGameBase host = m_MenuScreen == null ? null : m_MenuScreen.host as EmuGameBase;
        if (ScoreManager.Instance == null || host == null)
            return;
        TicketTracker tracker = TicketTracker.instance;
        string id = tracker != null ? tracker.GetLeaderboardId(host.gameKey) : host.gameKey + LeaderboardSuffix;
        ScoreManager.Instance.ShowLeaderboard(1, id);
    }

    public void ShowOverallLeaderboard()
    {
        if (ScoreManager.Instance != null)
            ScoreManager.Instance.ShowLeaderboard(1, OverallLeaderboard);
    }

    public void ShowFocusedCabinetLeaderboard()
    {
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.ShowSelectedLeaderboard();
    }

    public void MenuShowLeaderboards()
    {
        ValueEvent(6);
        ShowLeaderboards();
    }

    public void MenuShowAchievements()
    {
        ValueEvent(9);
        ShowAchievements();
    }

    public void ReportedShowAchievements()
    {
        NamedEvent("_ShowAchievements");
        ShowAchievements();
    }

    public void ReportedShowGameLeaderboard()
    {
        NamedEvent("_ShowGameLeaderboard");
        ShowGameLeaderboard();
    }

    public void CabinetShowOverallLeaderboard()
    {
        if (IsCabinetFocused())
            ParamEvent(42);
        else
            ValueEvent(InSecondViewMode() ? 34 : 27);
        ShowOverallLeaderboard();
    }

    public void ReportedShowOverallLeaderboard()
    {
        NamedEvent("_ShowOverallLeaderboard");
        ShowOverallLeaderboard();
    }

    public void CabinetShowAchievements()
    {
        ParamEvent(51);
        ShowAchievements();
    }

    public void CabinetShowLeaderboard()
    {
        ParamEvent(50);
        ShowFocusedCabinetLeaderboard();
    }

    public void LogOnly()
    {
        Debug.Log(LogOnlyLine);
    }
}
