// Starts the application's services once, from the front-end scene (scene 0), keeps them alive
// across scene loads and follows the application through pauses, resumes, scene changes and quit.
// A later copy (the front end loaded again) destroys itself, so every handler runs on the first.
using CorvaEngine;

public class AppBootstrap : MonoBehaviour
{
    // Set from outside the application: 1 wipes every preference on the next resume.
    public const string ResetPreferencesKey = "ResetPrefs";
    public const string ScoreServiceObjectName = "ScoreService";

    static AppBootstrap s_Instance;
    public static bool crossPromoWanted;

    public GameObject promoPopupPrefab;
    public TextureFileCache feedCache;
    public bool started;

    public static AppBootstrap instance
    {
        get { return s_Instance; }
        set { s_Instance = value; }
    }

    void Awake()
    {
        if (s_Instance != null)
        {
            Destroy(gameObject);
            return;
        }
        Application.DontDestroyOnLoad(gameObject);
        s_Instance = this;
        Application.targetFrameRate = 60;
        ArcadeFrontEnd.Current = new FrontEndBridge();
    }

    void OnEnable()
    {
        if (feedCache == null)
            feedCache = GetComponent<TextureFileCache>();
    }

    void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }

    // The rating prompt opens the settings' page address with the store identifier appended.
    public static void ConfigureRatingPrompt(GameSettings settings)
    {
        RatingPromptBinding.SetRatingPageAddress(settings.ratingPageAddress);
        RatingPromptBinding.SetAppId(settings.storeAppId);
    }

    void Start()
    {
        if (s_Instance != this || started)
            return;
        // A run told to start in a game scene (--scene) replaces the front end before its first
        // frame: the services start with the front end, so the game scene runs as it would first.
        if (Application.loadedLevel != 0)
        {
            Debug.Log("Bootstrap: started in scene " + Application.loadedLevel + ", not the front end; no services");
            ArcadeFrontEnd.Current = null;
            s_Instance = null;
            Destroy(gameObject);
            return;
        }
        started = true;
        EventTracker.EchoToConsole = GameUtils.analyticsEcho;
        EventTracker.StartSession();
        ConfigureRatingPrompt(GameSettings.Current);
        RatingPromptBinding.AppLaunched(true);
        SwapHighResolutionTextures();
        GameUtils.RefreshGameTexts();
        NotificationStartUp();
        GameUtils.UseDefaultCabinetVariant = false;
        iCadeBinding.SetActive(true);
        if (feedCache != null)
            feedCache.StartLoading();
        FennowickBinding.InitCrossSell();
        ShowCrossPromoButtons();
        HideCrossPromoButtons();
        GameObject service = new GameObject(ScoreServiceObjectName);
        service.AddComponent<CoroutineHost>();
        service.AddComponent<ScoreManager>();
        ZindoraPlugin.ZindoraTracker tracker = gameObject.AddComponent<ZindoraPlugin.ZindoraTracker>();
        tracker.Start(GameSettings.Current.analyticsAppId);
        tracker.SendUserInfo(null, null, null, null, null, null);
        tracker.userInfoSent = true;
        Debug.Log("Bootstrap: started");
    }

    static void NotificationStartUp()
    {
        NotificationSettings.Load();
        NotificationSettings.ResetBadge();
        NotificationSettings.ClearNotifications();
    }

    void OnApplicationPause(bool paused)
    {
        if (s_Instance != this || !started)
            return;
        if (paused)
        {
            HideCrossPromoButtons();
            NotificationSettings.Save();
            AppFlags.SavePromotionStats();
            iCadeBinding.SetActive(false);
            return;
        }
        if (PlayerPrefs.GetInt(ResetPreferencesKey, 0) == 1)
            PlayerPrefs.DeleteAll();
        bool inFrontEnd = Application.loadedLevel == 0;
        if (inFrontEnd && OrientationManager.Instance != null)
        {
            OrientationManager.Instance.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
            OrientationManager.Instance.NotifyCurrentOrientation();
        }
        RatingPromptBinding.AppEnteredForeground(true);
        NotificationStartUp();
        GameUtils.UseDefaultCabinetVariant = false;
        iCadeBinding.SetActive(true);
        if (!inFrontEnd)
            return;
        if (feedCache != null)
            feedCache.Reload();
        ShowPromo(1);
        if (crossPromoWanted && Application.internetReachability != 0)
            ShowCrossPromoButtons();
        Application.targetFrameRate = 60;
        Resources.UnloadUnusedAssets();
    }

    void OnApplicationQuit()
    {
        if (s_Instance != this)
            return;
        NotificationSettings.Save();
        AppFlags.SavePromotionStats();
        iCadeBinding.SetActive(false);
    }

    void OnLevelWasLoaded(int level)
    {
        if (s_Instance != this || !started)
            return;
        if (level == 0)
        {
            // The feed's restart stops every routine of the cache, the promotion's picture fetch
            // among them: restarted first, so that promotion 2 can still become ready.
            if (feedCache != null)
                feedCache.Reload();
            ShowPromo(2);
            Application.targetFrameRate = 60;
            return;
        }
        AppFlags.SavePromotionStats();
        HideCrossPromoButtons();
    }

    public static void ShowPromoStatic(int trigger)
    {
        if (s_Instance != null)
            s_Instance.ShowPromo(trigger);
    }

    public static void ShowCrossPromoButtons()
    {
        FennowickBinding.ShowButton(1);
        FennowickBinding.ShowFBLikeButton(1);
    }

    public static void HideCrossPromoButtons()
    {
        FennowickBinding.HideButton();
        FennowickBinding.HideFBLikeButton();
    }

    // Returning from a service screen never shows a promotion. The promotion the flags pick for the
    // trigger has its pictures fetched by the feed cache, which hands them to OnPromoReady.
    public void ShowPromo(int trigger)
    {
        if (!AppFlags.IsPromotionEnabled())
            return;
        if (trigger == 1 && AppFlags.IsFlagRaised())
        {
            AppFlags.SetFlag(false);
            return;
        }
        NewsFeedDef entry = AppFlags.PickPromotion(trigger);
        if (entry == null || feedCache == null)
            return;
        Debug.Log(PreparingPromotionLog + entry.key + " (trigger " + trigger + ")");
        feedCache.LoadPromotionPictures(entry, (NewsFeedPhase)trigger, OnPromoReady);
    }

    public const string PreparingPromotionLog = "Bootstrap: preparing promotion ";
    public const string NoPromotionPictureLog = "Bootstrap: promotion without a picture, not shown: ";
    public const string PromoPopupName = "PromotionPopup";

    // A promotion whose pictures could not be had (offline, a bad address) shows nothing: a pop-up
    // without a picture would be an empty screen the player has to close.
    public void OnPromoReady(Texture2D portrait, Texture2D landscape, NewsFeedDef entry, NewsFeedPhase occasion)
    {
        if (portrait == null && landscape == null)
        {
            Debug.Log(NoPromotionPictureLog + (entry == null ? "" : entry.key));
            return;
        }
        if (promoPopupPrefab == null)
        {
            Debug.LogError("Bootstrap: no promotion pop-up template for " + (entry == null ? "" : entry.key));
            DestroyPictures(portrait, landscape);
            return;
        }
        GameObject popup = (GameObject)Instantiate(promoPopupPrefab);
        popup.name = PromoPopupName;
        PromotionView view = popup.GetComponent<PromotionView>();
        if (view == null)
            view = popup.AddComponent<PromotionView>();
        view.Show(portrait, landscape, entry, occasion);
    }

    static void DestroyPictures(Texture2D portrait, Texture2D landscape)
    {
        if (portrait != null)
            Destroy(portrait);
        if (landscape != null && landscape != portrait)
            Destroy(landscape);
    }

    // The larger textures are named "HiRes/" + the texture's name + "@2x" in the resources; the bundle
    // carries none, so every material keeps its texture.
    public const string HighResolutionPrefix = "HiRes/";
    public const string HighResolutionSuffix = "@2x";
    const string kMainTexture = "_MainTex";

    public static void SwapHighResolutionTextures()
    {
        if (!GameUtils.IsSelectedDeviceOnIos())
            return;
        Object[] materials = Resources.FindObjectsOfTypeAll(typeof(Material));
        foreach (Object found in materials)
        {
            Material material = found as Material;
            if (material == null || !material.HasProperty(kMainTexture))
                continue;
            Texture texture = material.mainTexture;
            if (texture == null)
                continue;
            Texture2D larger = Resources.Load(HighResolutionPrefix + texture.name + HighResolutionSuffix, typeof(Texture2D)) as Texture2D;
            if (larger != null)
                material.mainTexture = larger;
        }
    }
}
