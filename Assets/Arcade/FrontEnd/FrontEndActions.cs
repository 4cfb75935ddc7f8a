// The actions the front end's buttons name: each button carries, in the scene data, the name of one
// of these parameterless methods, which the kit invokes on tap. Most report one analytics event and
// forward to the object that does the work, looked up at the moment of the tap; an absent target
// makes the action do nothing.
using CorvaEngine;

public partial class FrontEndActions : MonoBehaviour
{
    // The analytics key the cabinet actions report the focused cabinet under.
    public const string CabinetKey = "cabinet";
    public const string LeaderboardSuffix = "_board";
    public const string OverallLeaderboard = "arcade.tickets";
    // The front-end scene, scene 0 of the bundle.
    public const string FrontEndSceneName = "Arcade";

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

    static void ParamEvent(int id)
    {
        EventTracker.LogEventWithParams((AnalyticsEventId)id, CabinetKey, FocusedCabinetName());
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

    // Game-center actions.

    public void ShowAchievements()
    {
        if (ScoreManager.Instance != null)
            ScoreManager.Instance.ShowAchievements();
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

    // Cabinet (focus controller) actions.

    public void PlayFocusedCabinet()
    {
        ParamEvent(46);
        GameUtils.UseDefaultCabinetVariant = true;
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.LaunchSelectedCabinet();
    }

    public void LaunchFocusedCabinet()
    {
        ParamEvent(45);
        CameraTouchController focus = FocusController();
        if (focus != null)
            focus.LaunchSelectedCabinet();
    }

    // In-game actions.

    public void NextGameOption()
    {
        EmuGameBase session = Session();
        if (session == null)
            return;
        int count = session.squareScreenCabinets == null ? 0 : session.squareScreenCabinets.Length;
        if (count > 0)
            session.SelectCabinetVariant((session.cabinetVariant + 1) % count);
    }

    public void SelectGameOption()
    {
        EmuGameBase session = Session();
        if (session != null)
            session.SelectCabinetVariant(optionValue);
    }

    public void ResumeSessionA()
    {
        EmuGameBase session = Session();
        if (session != null)
            session.Resume();
    }

    public void ResumeSessionB()
    {
        ResumeSessionA();
    }

    // The loading overlay, the menu closed when there is one, then the front end loads.
    public void LeaveGame()
    {
        // The overlay goes with the game scene.
        if (MenuPrefabRegistry.Instance != null)
            MenuPrefabRegistry.Instance.CreatePopup();
        if (m_MenuScreen != null)
            m_MenuScreen.CloseMenu();
        Debug.Log("Front end: leaving the game for " + FrontEndSceneName);
        Application.LoadLevelAsync(FrontEndSceneName);
    }

    public void LogOnly()
    {
        Debug.Log("Front end: action tapped");
    }
}
