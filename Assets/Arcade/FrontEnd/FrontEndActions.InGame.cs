// The in-game menus' actions, on the running session (the scene's one session component), and the
// actions that leave the game.
using CorvaEngine;

public partial class FrontEndActions
{
    // The text of this object's text component, or null without one.
    string OwnText()
    {
        SpriteControlBase control = GetComponent<SpriteControlBase>();
        if (control != null)
            return control.Text;
        SpriteText text = GetComponent<SpriteText>();
        return text == null ? null : text.text;
    }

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
        string text = OwnText();
        if (text == null)
            return;
        EventTracker.MenuContextA = text;
        EventTracker.LogEventWithParamArray(BuildContextEventName("_SelectGameOption"), OptionKey, text);
    }

    public void SelectPlayer()
    {
        string text = OwnText();
        if (text != null)
        {
            EventTracker.MenuContextB = text;
            EventTracker.LogEventWithParamArray(BuildContextEventName("_SelectPlayer"), PlayerKey, text);
        }
        EmuGameBase session = Session();
        if (session != null)
            session.playerIndex = optionValue;
    }

    public void StartWithSelectedPlayer()
    {
        EventTracker.LogEventWithParamArray(BuildContextEventName("_StartWithSelectedPlayer"), PlayerKey,
                                            EventTracker.MenuContextB ?? "");
        EmuGameBase session = Session();
        if (session != null)
        {
            session.AddCoin();
            session.Resume();
        }
        if (m_MenuScreen != null)
            m_MenuScreen.CloseMenu();
    }

    public void ResumeSessionA()
    {
        NamedEvent("_ResumeA");
        ResumeSession();
    }

    public void ResumeSessionB()
    {
        NamedEvent("_ResumeB");
        ResumeSession();
    }

    static void ResumeSession()
    {
        EmuGameBase session = Session();
        if (session != null)
            session.Resume();
    }

    public void ReportOption()
    {
        EventTracker.LogEventWithParamArray(BuildContextEventName("_ReportOption"), OptionKey, EventTracker.MenuContextA ?? "");
        ShowPanelPage(0);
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

    public void ReportedLeaveGame()
    {
        NamedEvent("_LeaveGame");
        LeaveGame();
    }

    public void ConfirmLeaveGameA()
    {
        NamedEvent("_ConfirmLeaveA");
        ConfirmLeaveGame();
    }

    public void ConfirmLeaveGameB()
    {
        NamedEvent("_ConfirmLeaveB");
        ConfirmLeaveGame();
    }

    void ConfirmLeaveGame()
    {
        ConfirmationPrompt.Attach(new GameObject(ConfirmationPrompt.ObjectName), LeaveGame);
    }

    public void InsertCoin()
    {
        EmuGameBase host = m_MenuScreen == null ? null : m_MenuScreen.host as EmuGameBase;
        if (host != null)
            host.AddCoin();
    }
}
