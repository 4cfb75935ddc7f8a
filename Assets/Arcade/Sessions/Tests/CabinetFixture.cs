// Cabinets for the session tests, made as the bundle's prefabs are: a variant holds its layouts by
// name, each layout the cabinet controller, the three shared buttons, the two session buttons and
// the stick; the cabinet prefabs carry their placements; the registry has its default menus.
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class CabinetFixture
    {
        // An inactive holder for the templates, so that they never run themselves.
        static GameObject s_Templates;

        static GameObject Templates
        {
            get
            {
                if (s_Templates == null)
                {
                    s_Templates = new GameObject("Templates");
                    s_Templates.SetActive(false);
                }
                return s_Templates;
            }
        }

        static GameObject Child(GameObject parent, string name)
        {
            GameObject o = new GameObject(name);
            o.transform.parent = parent.transform;
            return o;
        }

        public static UIPushButton Button(GameObject parent, string name)
        {
            GameObject o = Child(parent, name);
            return o.AddComponent<UIPushButton>();
        }

        // A layout with every part, or without the parts named in `missing`.
        public static GameObject Layout(GameObject variant, string name, params string[] missing)
        {
            GameObject layout = Child(variant, name);
            layout.AddComponent<iCadeController>();
            foreach (string part in new[] { EmuGameBase.MenuButtonName, EmuGameBase.CoinButtonName, Ostrak.FirstButtonName, Ostrak.SecondButtonName })
                if (System.Array.IndexOf(missing, part) < 0)
                    Button(layout, part);
            if (System.Array.IndexOf(missing, EmuGameBase.RotateButtonName) < 0)
                Child(layout, EmuGameBase.RotateButtonName).AddComponent<UICyclingToggle>();
            if (System.Array.IndexOf(missing, Ostrak.StickName) < 0)
            {
                GameObject stick = Child(layout, Ostrak.StickName);
                stick.transform.localScale = new Vector3(0f, 0f, 1f);
                stick.AddComponent<GUITexture>().pixelInset = new Rect(40f, 40f, 64f, 64f);
                stick.AddComponent<Joystick>();
            }
            return layout;
        }

        // A variant template with the layouts named, each complete.
        public static GameObject Variant(string name, params string[] layouts)
        {
            GameObject variant = Child(Templates, name);
            foreach (string layout in layouts)
                Layout(variant, layout);
            return variant;
        }

        public static GameObject CabinetPrefab(string name, float portraitY, float landscapeY)
        {
            GameObject prefab = Child(Templates, name);
            CabinetPlacementSet set = prefab.AddComponent<CabinetPlacementSet>();
            set.portrait = new CabinetPlacement { positionY = portraitY, scaleX = 2f, scaleZ = 3f };
            set.landscape = new CabinetPlacement { positionY = landscapeY, scaleX = 4f, scaleZ = 5f };
            return prefab;
        }

        public static void EnsureMenus()
        {
            MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
            if (registry.landscapeMenuPrefab == null)
                registry.landscapeMenuPrefab = Child(Templates, "LandscapeMenu");
            if (registry.portraitMenuPrefab == null)
                registry.portraitMenuPrefab = Child(Templates, "PortraitMenu");
        }

        // The screen the cabinet scene sees: a device of generation 17 (classified by its ratio), its
        // size and orientation.
        public static void SetScreen(int width, int height, int orientation)
        {
            Native.SetDeviceNames(Native.DeviceSystemName(), Native.DeviceSystemVersion(), Native.DeviceName(), "iPhone5,3");
            Native.SetScreenSize(width, height);
            Native.SetScreenOrientation(orientation);
            if (OrientationManager.instance != null)
                CorvaEngine.Object.DestroyImmediate(OrientationManager.instance.gameObject);
            OrientationManager.currentOrientation = orientation;
        }

        // Objects that the cabinet scene made (cabinet prefab copies and layouts) and the manager.
        public static void Clear()
        {
            foreach (Object found in Object.FindObjectsOfType(typeof(CabinetPlacementSet)))
            {
                CabinetPlacementSet set = (CabinetPlacementSet)found;
                if (set.gameObject.activeInHierarchy)
                    CorvaEngine.Object.DestroyImmediate(set.gameObject);
            }
            if (OrientationManager.instance != null)
                CorvaEngine.Object.DestroyImmediate(OrientationManager.instance.gameObject);
            GameUtils.useDefaultCabinetVariant = false;
        }
    }

    // Cabinet controllers that never poll, each holding the snapshot it was made with (both of its
    // states); every one made is destroyed at Dispose.
    public sealed class ControllerSnapshots : System.IDisposable
    {
        readonly System.Collections.Generic.List<iCadeController> m_Made =
            new System.Collections.Generic.List<iCadeController>();

        public iCadeController Of(iCadeState state)
        {
            iCadeController controller = TrovelSessionTests.Controller(state);
            m_Made.Add(controller);
            return controller;
        }

        public void Dispose()
        {
            foreach (iCadeController controller in m_Made)
                CorvaEngine.Object.DestroyImmediate(controller.gameObject);
            m_Made.Clear();
        }
    }
}
