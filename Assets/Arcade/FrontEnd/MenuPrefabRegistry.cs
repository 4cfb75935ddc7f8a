// The one holder of the menu prefabs, made from a prefab in the resources on first use and kept
// across scene loads: the loading popup, the default menus of landscape and portrait, the parts the
// specialised menus are built from, the banners that slide in from the top of the screen, and the
// result parts that the cabinet scene adds to every cabinet it installs.
using System.Collections.Generic;
using CorvaEngine;

public class MenuPrefabRegistry : MonoBehaviour
{
    const string kRegistryResource = "MenuPrefabRegistry";

    static MenuPrefabRegistry s_Instance;

    public GameObject popupPrefab;
    public GameObject landscapeMenuPrefab;
    public GameObject portraitMenuPrefab;
    // The landscape result first, then the portrait one.
    public GameObject[] resultPrefabs = new GameObject[0];
    public GameObject listPartA;
    public GameObject listPartB;
    public GameObject listPartC;
    public GameObject ticketBannerPrefab;
    public GameObject panelPrefabA;
    public GameObject panelPrefabB;
    public GameObject scrollMenuPrefab;
    public GameObject iconLibrary;
    public GameObject achievementBannerPrefab;
    public GameObject namedPartsLibrary;
    public GameObject namedPartsLibrary2;

    // The banner sliding now; at most one at a time.
    public GameObject activeBanner;
    public Dictionary<string, string> achievementTitles = BuildAchievementTitles();

    // The message the banner's return tween sends to the registry's object when it is back at the top.
    public const string BannerDoneMessage = "OnBannerDone";
    // Banners in the first scene slide at fixed points of its sprite plane.
    public static readonly Vector3 FirstSceneBannerTop = new Vector3(1000f, 650f, -500f);
    public static readonly Vector3 FirstSceneBannerShown = new Vector3(1000f, 400f, -500f);
    const float kBannerDepth = -500f;
    static readonly Vector3 s_AchievementIconPosition = new Vector3(-155f, 4f, -10f);

    // The result's named parts, moved under the cabinet; the third only for steering cabinets.
    public static readonly string[] ResultPartNames = { "ResultPartA", "ResultPartB", "ResultPartC" };

    // Null (after an error) when the resources hold no registry prefab.
    public static MenuPrefabRegistry Instance
    {
        get
        {
            if (s_Instance != null)
                return s_Instance;
            GameObject prefab = Resources.Load(kRegistryResource, typeof(GameObject)) as GameObject;
            if (prefab == null)
            {
                Debug.LogError("Menus: the resources hold no \"" + kRegistryResource + "\" prefab");
                return null;
            }
            GameObject made = Instantiate(prefab) as GameObject;
            if (made == null)
                return null;
            MenuPrefabRegistry registry = made.GetComponent<MenuPrefabRegistry>();
            if (registry == null)
            {
                Debug.LogError("Menus: the \"" + kRegistryResource + "\" prefab has no registry component");
                Destroy(made);
                return null;
            }
            s_Instance = registry;
            return s_Instance;
        }
    }

    public void Awake()
    {
        if (s_Instance != null && s_Instance != this)
        {
            Destroy(gameObject);
            return;
        }
        s_Instance = this;
        Application.DontDestroyOnLoad(gameObject);
    }

    public void OnDestroy()
    {
        if (s_Instance == this)
            s_Instance = null;
    }

    // The twelve achievements with a banner, one for having played each game, by identifier (the
    // sessions' prefix and the game key).
    public const string PlayedPrefix = "played_";

    static Dictionary<string, string> BuildAchievementTitles()
    {
        Dictionary<string, string> titles = new Dictionary<string, string>();
        for (int i = 0; i < 12 && i < GameUtils.gameKeys.Length; ++i)
            titles[PlayedPrefix + GameUtils.gameKeys[i]] = GameUtils.gameKeys[i] + " played";
        return titles;
    }

    // A copy of the prefab at (x, 0, 0), identity rotation; null (after an error naming the part)
    // without it.
    static GameObject CreatePart(GameObject prefab, string role, float x)
    {
        if (prefab == null)
        {
            Debug.LogError("Menus: the registry has no " + role);
            return null;
        }
        return Instantiate(prefab, new Vector3(x, 0f, 0f), Quaternion.identity) as GameObject;
    }

    public GameObject CreateListPartA() { return CreatePart(listPartA, "list part A", 0f); }
    public GameObject CreateListPartB() { return CreatePart(listPartB, "list part B", 0f); }
    public GameObject CreateListPartC() { return CreatePart(listPartC, "list part C", 0f); }
    public GameObject CreatePanelA() { return CreatePart(panelPrefabA, "panel A", 0f); }
    public GameObject CreatePanelB() { return CreatePart(panelPrefabB, "panel B", 1000f); }

    // A copy of the named child of the parts library (the second library for the second variant).
    public GameObject CopyNamedPart(string partName) { return CopyNamedPart(partName, false); }

    public GameObject CopyNamedPart(string partName, bool secondVariant)
    {
        GameObject library = secondVariant ? namedPartsLibrary2 : namedPartsLibrary;
        if (library == null)
        {
            Debug.LogError("Menus: the registry has no parts library for the part \"" + partName + "\"");
            return null;
        }
        Transform part = library.transform.Find(partName);
        if (part == null)
        {
            Debug.LogError("Menus: the parts library has no part \"" + partName + "\"");
            return null;
        }
        GameObject copy = Instantiate(part.gameObject) as GameObject;
        if (copy != null)
            copy.name = partName;
        return copy;
    }

    // The ticket banner at the origin, its count-up aiming at the tickets.
    public GameObject CreateTicketBanner(long tickets)
    {
        GameObject banner = CreatePart(ticketBannerPrefab, "ticket banner", 0f);
        if (banner == null)
            return null;
        TicketCountUp count = banner.GetComponentInChildren<TicketCountUp>();
        if (count != null)
            count.target = tickets;
        return banner;
    }

    // The achievement banner with the achievement's icon and title; null (after an error) without
    // the banner, the icon library or the achievement's icon.
    public GameObject CreateAchievementBanner(string identifier)
    {
        if (achievementBannerPrefab == null || iconLibrary == null)
        {
            Debug.LogError("Menus: the registry has no achievement banner or no icon library");
            return null;
        }
        Transform icon = string.IsNullOrEmpty(identifier) ? null : iconLibrary.transform.Find(identifier);
        if (icon == null)
        {
            Debug.LogError("Menus: the icon library has no icon for the achievement \"" + identifier + "\"; no banner shown");
            return null;
        }
        GameObject iconCopy = Instantiate(icon.gameObject) as GameObject;
        GameObject banner = Instantiate(achievementBannerPrefab) as GameObject;
        if (banner == null || iconCopy == null)
            return null;
        iconCopy.name = identifier;
        iconCopy.transform.parent = banner.transform;
        iconCopy.transform.localPosition = s_AchievementIconPosition;
        SpriteText title = banner.GetComponentInChildren<SpriteText>();
        string text;
        if (title != null && achievementTitles.TryGetValue(identifier, out text))
            title.SetText(text);
        return banner;
    }

    // The top and shown points of a banner: fixed in the first scene, else just above the top
    // of the main camera's view and a tenth of it below the top, at depth -500 along the camera's
    // view (world z for a camera looking along +z; the game scenes' cameras look straight down,
    // where world z is the picture's up and would put both points on the camera).
    public static void BannerPoints(out Vector3 top, out Vector3 shown)
    {
        if (Application.loadedLevel == 0)
        {
            top = FirstSceneBannerTop;
            shown = FirstSceneBannerShown;
            return;
        }
        Camera main = Camera.main;
        if (main == null)
        {
            top = Vector3.zero;
            shown = Vector3.zero;
            return;
        }
        Vector3 forward = main.transform.forward;
        top = AtBannerDepth(main.ViewportToWorldPoint(new Vector3(0.5f, 1.2f, 0f)), forward);
        shown = AtBannerDepth(main.ViewportToWorldPoint(new Vector3(0.5f, 0.9f, 0f)), forward);
    }

    // A point of the camera's plane moved along the view until its depth is the banners'.
    static Vector3 AtBannerDepth(Vector3 onCameraPlane, Vector3 forward)
    {
        return onCameraPlane + forward * (kBannerDepth - Vector3.Dot(onCameraPlane, forward));
    }

    // The banner slides down, holds, and slides back up, then goes; a banner still on screen goes
    // at once.
    public void SlideBanner(GameObject banner, float slideSeconds, float holdSeconds)
    {
        ClearBanner();
        activeBanner = banner;
        if (banner == null)
            return;
        Vector3 top, shown;
        BannerPoints(out top, out shown);
        banner.transform.position = top;
        // Outside the first scene the banner faces the main camera as the first scene's face its
        // sprite camera (a camera looking along +z keeps it unturned).
        if (Application.loadedLevel != 0 && Camera.main != null)
            banner.transform.rotation = Camera.main.transform.rotation;
        Tweener.TravelTo(banner, Tweener.BuildArgTable("place", shown, "seconds", slideSeconds));
        Tweener.TravelTo(banner, Tweener.BuildArgTable("place", top, "seconds", slideSeconds,
                                                       "wait", slideSeconds + holdSeconds,
                                                       "ondone", BannerDoneMessage, "ondonesubject", gameObject));
    }

    public void ClearBanner()
    {
        if (activeBanner != null)
            Destroy(activeBanner);
        activeBanner = null;
    }

    // The return tween's end: the banner is back above the screen.
    public void OnBannerDone()
    {
        ClearBanner();
    }

    // A copy of the popup at the origin.
    public GameObject CreatePopup()
    {
        return CreatePart(popupPrefab, "popup prefab", 0f);
    }

    // The default (kind 0) menu of the orientation at the origin; null (after an error) without it.
    public GameObject CreateOrientedMenu(int orientation)
    {
        GameObject prefab = GameUtils.IsLandscapeOrientation(orientation) ? landscapeMenuPrefab : portraitMenuPrefab;
        if (prefab == null)
        {
            Debug.LogError("Menus: the registry has no default menu for orientation " + orientation);
            return null;
        }
        return Instantiate(prefab, new Vector3(0, 0, 0), Quaternion.identity) as GameObject;
    }

    // The current orientation's result prefab, its named parts moved under the parent (the third
    // only with `withThirdPart`), the rest of the copy destroyed.
    public void CreateOrientedResult(GameObject parent, bool withThirdPart)
    {
        bool landscape = OrientationManager.IsLandscape();
        int index = landscape ? 0 : 1;
        GameObject prefab = resultPrefabs != null && index < resultPrefabs.Length ? resultPrefabs[index] : null;
        if (prefab == null || parent == null)
            return;
        GameObject made = Instantiate(prefab, new Vector3(0, 0, 0), Quaternion.identity) as GameObject;
        if (made == null)
            return;
        int parts = withThirdPart ? 3 : 2;
        for (int i = 0; i < parts; ++i)
        {
            Transform part = made.transform.Find(ResultPartNames[i]);
            if (part == null)
                continue;
            if (landscape)
                part.localScale = Vector3.Scale(part.localScale, ShapeScale());
            part.parent = parent.transform;
        }
        Destroy(made);
    }

    // The landscape parts' scale by screen shape: as they are on the three known shapes, else the
    // screen's ratio.
    static Vector3 ShapeScale()
    {
        int shape = GameUtils.GetScreenAspectClass();
        if (shape >= 0 && shape <= 2)
            return new Vector3(1f, 1f, 1f);
        float ratio = (float)Screen.width / Screen.height;
        return new Vector3(ratio, ratio, 1f);
    }
}
