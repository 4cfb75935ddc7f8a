// What the arcade scene's scripts ask of the front end, answered by the front end's own parts: the
// bootstrap registers one in ArcadeFrontEnd.Current when it wakes, so the room's scripts reach the
// cabinets, the best scores, the leaderboards and the cross-promotion buttons.
using CorvaEngine;

public class FrontEndBridge : IArcadeFrontEnd
{
    Color m_Tint = new Color(0f, 0f, 0f, 0f);
    bool m_CrossPromotionVisible;

    public void OfferPromotion(int occasion)
    {
        AppBootstrap.ShowPromoStatic(occasion);
    }

    // The tint is the fade overlay's colour while the scene has an overlay.
    public void SetScreenTint(Color tint)
    {
        m_Tint = tint;
        ScreenFadeOverlay.SetColor(tint);
    }

    public Color ScreenTint()
    {
        return ScreenFadeOverlay.Instance != null ? ScreenFadeOverlay.GetColor() : m_Tint;
    }

    public void ClearTourUsedFlag() { }

    public int StoredBestScore(string key)
    {
        TicketTracker tracker = TicketTracker.instance;
        return tracker == null ? 0 : tracker.GetBestScore(key);
    }

    // The list panel lists the room's games, each with the best score stored for it: its text list
    // (which lays its lines out when it starts) gets one line a game, in the table's order. A panel
    // without a text list is left as it is.
    public const string ListPanelLineFormat = "{0}  {1}";
    public const float ListPanelCharacterSize = 16f;

    public bool FillListPanel(GameObject panel)
    {
        ScrollingTextList list = panel == null ? null : panel.GetComponentInChildren<ScrollingTextList>();
        if (list == null)
        {
            Debug.LogWarning("List panel: " + (panel == null ? "none" : panel.name) + " has no text list to fill");
            return false;
        }
        System.Collections.Generic.List<TextLine> lines = new System.Collections.Generic.List<TextLine>();
        // The table's last key is the room itself, which has no score.
        for (int i = 0; i + 1 < GameUtils.gameKeys.Length; ++i)
        {
            string key = GameUtils.gameKeys[i];
            TextLine line = new TextLine();
            line.text = string.Format(System.Globalization.CultureInfo.InvariantCulture, ListPanelLineFormat, key, StoredBestScore(key));
            line.characterSize = ListPanelCharacterSize;
            lines.Add(line);
        }
        list.lines = lines.ToArray();
        return true;
    }

    static CabinetLauncher Launcher(GameObject stopObject)
    {
        return stopObject == null ? null : stopObject.GetComponent<CabinetLauncher>();
    }

    public bool HasCabinet(GameObject stopObject)
    {
        return Launcher(stopObject) != null;
    }

    public bool CabinetDataAvailable(GameObject stopObject)
    {
        return Launcher(stopObject) != null;
    }

    public string CabinetGameKey(GameObject stopObject)
    {
        CabinetLauncher launcher = Launcher(stopObject);
        return launcher == null ? "" : launcher.sceneName;
    }

    public void LaunchCabinet(GameObject stopObject)
    {
        CabinetLauncher launcher = Launcher(stopObject);
        if (launcher != null)
            launcher.Launch();
    }

    // The heads-up prefabs in the bundle's resources: the cabinet heads-up (its play button flies in
    // to the selection, its launch button starts the cabinet's game; the room reuses it as the
    // mini-games' prompt without the launch button) and the home view's (the switch to free walk).
    public const string CabinetHudResource = "Hud/CabinetHud";
    public const string HomeViewHudResource = "Hud/HomeViewHud";

    public GameObject BuildCabinetHud(bool dataAvailable)
    {
        GameObject hud = MakeFromResource(CabinetHudResource);
        if (hud == null || dataAvailable)
            return hud;
        // Without the cabinet's data there is nothing to launch.
        Transform launch = hud.transform.Find(ArcadeSceneNames.PromptRemovedChild);
        SpriteControlBase control = launch == null ? null : launch.GetComponent<SpriteControlBase>();
        if (control != null)
            control.Hide(true);
        return hud;
    }

    public GameObject BuildHomeViewHud()
    {
        return MakeFromResource(HomeViewHudResource);
    }

    static GameObject MakeFromResource(string path)
    {
        GameObject prefab = Resources.Load(path, typeof(GameObject)) as GameObject;
        if (prefab == null)
        {
            Debug.LogWarning("Front end: no heads-up prefab \"" + path + "\" in the resources, no heads-up");
            return null;
        }
        return Object.Instantiate(prefab) as GameObject;
    }

    // The board the game's scores go to.
    public void ShowLeaderboard(string gameKey)
    {
        TicketTracker tracker = TicketTracker.instance;
        if (ScoreManager.Instance != null && tracker != null)
            ScoreManager.Instance.ShowLeaderboard(1, tracker.GetLeaderboardId(gameKey));
    }

    public void ShowCrossPromotionButton()
    {
        m_CrossPromotionVisible = true;
        AppBootstrap.ShowCrossPromoButtons();
    }

    public void HideCrossPromotionButton()
    {
        m_CrossPromotionVisible = false;
        AppBootstrap.HideCrossPromoButtons();
    }

    public bool CrossPromotionButtonsVisible
    {
        get { return m_CrossPromotionVisible; }
        set { m_CrossPromotionVisible = value; }
    }

    public bool NotificationSwitch(int index)
    {
        return NotificationSettings.Setting(index);
    }

    public void SetNotificationSwitch(int index, bool on)
    {
        NotificationSettings.SetSetting(index, on);
    }

    public void ClearAllNotifications()
    {
        NotificationSettings.ClearNotifications();
    }

    // A display that is also a movie screen plays the feed's movies.
    public bool SetMovieLinks(GameObject displayObject, string[] links)
    {
        MovieStreamer streamer = displayObject == null ? null : displayObject.GetComponent<MovieStreamer>();
        if (streamer == null)
            return false;
        streamer.SetMovies(links);
        return true;
    }
}
