// Puts a game scene's cabinet on the screen: the cabinet prefab for the screen's shape, the
// orthographic main camera, the session object placed on the cabinet and the selected layout
// variant installed into the session, all again whenever the orientation changes.
using System;
using CorvaEngine;

public class CabinetScene : MonoBehaviour
{
    // The layout children of a variant: two for landscape (the 16:9 one first), one for portrait.
    public const string WideLandscapeLayoutName = "LandscapeWide";
    public const string LandscapeLayoutName = "Landscape";
    public const string PortraitLayoutName = "Portrait";
    // The sessions whose tall portrait camera is centred.
    static readonly string[] kCentredSessions = { "Kovix", "Velgard" };
    const float kSessionZ = 2.0f;
    const float kVariantZ = 1.0f;
    const float kOrthographicSize = 512f;
    // 512 + 93.8666: the tall portrait view of 16:9 screens.
    const float kTallOrthographicSize = 605.8666f;

    // Raised after each cabinet layout is installed into the session (what the front end's scene
    // parts placed over the cabinet's controls follow).
    public static event Action CabinetInstalled;

    public CabinetPlacementSet placements;
    public EmuGameBase session;
    public Vector3 cameraPosition = new Vector3(0f, 0f, 0f);
    // y: the float with bit pattern 0x42BBBBB3.
    public Vector3 tallCameraPosition = new Vector3(0f, 93.8666f, 0f);
    public Vector3 tallCameraPositionCentred = new Vector3(0f, 0f, 0f);

    public void OnEnable()
    {
        OrientationManager.OrientationChanged += OnOrientationChanged;
    }

    public void OnDisable()
    {
        OrientationManager.OrientationChanged -= OnOrientationChanged;
    }

    public void Start()
    {
        session = GetComponent<EmuGameBase>();
        InstantiateCabinet();
        Camera camera = Camera.main;
        if (camera != null)
        {
            camera.orthographic = true;
            camera.nearClipPlane = -1000f;
            camera.farClipPlane = 1000f;
            ApplyCameraLayout(GameUtils.IsLandscapeOrientation(OrientationManager.currentOrientation));
            camera.orthographicSize = kOrthographicSize;
            camera.transform.localPosition = new Vector3(1000f, 0f, 0f);
        }
        OrientationManager manager = OrientationManager.Instance;
        manager.NotifyCurrentOrientation();
        if (placements != null)
            PlaceSession(OrientationManager.IsLandscape() ? placements.landscape : placements.portrait);
        if (session != null)
            session.LoadCabinetVariant();
        ApplyCabinetVariant();
        manager.ApplyPlatformRotation(OrientationManager.RotationMode.Any);
    }

    void InstantiateCabinet()
    {
        Debug.Log("Cabinet scene: placing the cabinet on device generation " + iPhone.generation);
        if (session == null)
            return;
        GameObject prefab = GameUtils.GetScreenAspectClass() == 1 ? session.squareCabinetPrefab : session.wideCabinetPrefab;
        if (prefab == null)
            return;
        GameObject made = Instantiate(prefab, new Vector3(0f, 0f, 0f), Quaternion.identity) as GameObject;
        if (made != null)
            placements = made.GetComponent<CabinetPlacementSet>();
    }

    void ApplyCameraLayout(bool landscape)
    {
        Camera camera = Camera.main;
        if (camera == null)
            return;
        if (GameUtils.GetScreenAspectClass() != 2 || landscape)
        {
            camera.orthographicSize = kOrthographicSize;
            camera.transform.localPosition = cameraPosition;
            return;
        }
        camera.orthographicSize = kTallOrthographicSize;
        bool centred = System.Array.IndexOf(kCentredSessions, name) >= 0;
        camera.transform.localPosition = centred ? tallCameraPositionCentred : tallCameraPosition;
    }

    void PlaceSession(CabinetPlacement p)
    {
        if (p == null)
            return;
        transform.position = new Vector3(0f, p.positionY, kSessionZ);
        transform.localScale = new Vector3(p.scaleX, 1.0f, p.scaleZ);
    }

    // The selected variant's layout for the orientation and screen shape, installed into the
    // session; a variant without that layout logs an error and the previous cabinet stays.
    public void ApplyCabinetVariant()
    {
        if (session == null)
            return;
        int o = OrientationManager.currentOrientation;
        int shape = GameUtils.GetScreenAspectClass();
        GameObject[] variants = shape == 0 || shape == 2 ? session.wideScreenCabinets : session.squareScreenCabinets;
        int index = session.cabinetVariant;
        GameObject variant = variants != null && index >= 0 && index < variants.Length ? variants[index] : null;
        Transform layout = null;
        if (variant != null)
        {
            if (GameUtils.IsLandscapeOrientation(o))
            {
                if (shape == 2)
                    layout = variant.transform.Find(WideLandscapeLayoutName);
                if (layout == null)
                    layout = variant.transform.Find(LandscapeLayoutName);
            }
            else
            {
                layout = variant.transform.Find(PortraitLayoutName);
            }
        }
        if (layout == null)
        {
            Debug.LogError(session.gameKey + ": cabinet variant " + index + " has no layout for orientation " +
                           OrientationName(o));
            return;
        }
        GameObject made = Instantiate(layout.gameObject, new Vector3(0f, 0f, kVariantZ), Quaternion.identity) as GameObject;
        if (made == null)
            return;
        session.progressiveSteering = made.GetComponentsInChildren<SteeringWheel>(true).Length > 0 ||
                                      made.GetComponentsInChildren<StickVisual>(true).Length > 0;
        MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
        if (registry != null)
            registry.CreateOrientedResult(made, session.progressiveSteering);
        session.InstallCabinet(made);
        Action installed = CabinetInstalled;
        if (installed != null)
            installed();
    }

    static string OrientationName(int o)
    {
        switch (o)
        {
            case 1: return "Portrait";
            case 2: return "PortraitUpsideDown";
            case 3: return "LandscapeLeft";
            case 4: return "LandscapeRight";
            default: return "Unknown";
        }
    }

    void OnOrientationChanged(int orientation)
    {
        if (placements == null)
            return;
        bool landscape = GameUtils.IsLandscapeOrientation(orientation);
        PlaceSession(landscape ? placements.landscape : placements.portrait);
        ApplyCameraLayout(landscape);
        ApplyCabinetVariant();
    }
}
