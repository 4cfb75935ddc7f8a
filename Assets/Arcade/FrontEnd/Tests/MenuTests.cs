// The menus inside the engine: every specialised kind is built from its registry parts where the
// layout table puts them, reports its event and closes through CloseMenu with one close message to
// each part; kind 7 is the default menu; a turn rebuilds the open kind; the banners slide, hold,
// return and go, one at a time; an achievement without an icon shows none; the cabinet's Up and
// Down move a list's selection as a tap on the neighbour does; the screen-shape table; the ticket
// banner of an award that unlocks nothing.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;
using VantrelTests;

namespace FrontEndTests
{
    // Counts the close messages each part hears, by the part's own name.
    public class CloseCounter : MonoBehaviour
    {
        public static readonly Dictionary<string, int> heard = new Dictionary<string, int>();
        public string partName = "";

        public void OnMenuClosed()
        {
            int n;
            heard.TryGetValue(partName, out n);
            heard[partName] = n + 1;
        }
    }

    // Hears the player and tab messages sent to its object.
    public class MessageRecorder : MonoBehaviour
    {
        public readonly List<string> heard = new List<string>();

        public void SetSessionPlayer(int player) { heard.Add("player " + player); }
        public void Picked() { heard.Add("picked"); }
        public void OnTabSelected(int tab) { heard.Add("tab " + tab); }
    }

    public static class MenuFixture
    {
        static GameObject s_Templates;
        static MenuPrefabRegistry s_Registry;

        public static GameObject Templates
        {
            get
            {
                if (s_Templates == null)
                {
                    s_Templates = new GameObject("MenuTemplates");
                    s_Templates.SetActive(false);
                }
                return s_Templates;
            }
        }

        public static GameObject Template(string name)
        {
            GameObject made = new GameObject(name);
            made.transform.parent = Templates.transform;
            return made;
        }

        // A part that counts its close messages, with a child list when it is a list part.
        static GameObject Part(string name, bool withList)
        {
            GameObject part = Template(name);
            part.AddComponent<CloseCounter>().partName = name;
            if (withList)
            {
                GameObject list = new GameObject(MenuLayoutTable.MenuListName);
                list.transform.parent = part.transform;
                list.AddComponent<ScrollListControl>().touchScroll = false;
            }
            return part;
        }

        static GameObject ListItem(string name, Transform parent)
        {
            GameObject item = new GameObject(name);
            item.transform.parent = parent;
            item.AddComponent<UIListItemButton>();
            return item;
        }

        // The registry with every part of the specialised menus, made once.
        public static MenuPrefabRegistry Registry()
        {
            if (s_Registry != null)
                return s_Registry;
            GameObject registryObject = new GameObject("MenuPrefabRegistry");
            s_Registry = registryObject.AddComponent<MenuPrefabRegistry>();
            s_Registry.listPartA = Part("ListPartA", true);
            s_Registry.listPartB = Part("ListPartB", true);
            GameObject close = Part("ListPartC", false);
            GameObject closeButton = new GameObject("CloseButton");
            closeButton.transform.parent = close.transform;
            closeButton.AddComponent<MenuInvokeButton>().methodName = MenuScreen.CloseMethod;
            s_Registry.listPartC = close;
            s_Registry.panelPrefabA = Part("PanelA", false);
            s_Registry.panelPrefabB = Part("PanelB", false);
            GameObject library = Template("NamedParts");
            Part("ShowcasePanel", false).transform.parent = library.transform;
            foreach (string item in MenuLayoutTable.PlayerItemNames)
                ListItem(item, library.transform);
            s_Registry.namedPartsLibrary = library;
            s_Registry.landscapeMenuPrefab = Part("LandscapeMenu", false);
            s_Registry.portraitMenuPrefab = Part("PortraitMenu", false);
            return s_Registry;
        }

        // A landscape 16:9 screen (class 2) or the same held upright.
        public static void Screen(int orientation)
        {
            bool landscape = orientation == 3 || orientation == 4;
            Native.SetDeviceNames(Native.DeviceSystemName(), Native.DeviceSystemVersion(), Native.DeviceName(), "iPhone5,3");
            Native.SetScreenSize(landscape ? 1136 : 640, landscape ? 640 : 1136);
            Native.SetScreenOrientation(orientation);
            OrientationManager.Instance.SetOrientation(orientation);
        }

        public static MenuScreen Host(System.Type type)
        {
            Registry();
            GameObject hostObject = new GameObject("MenuHost");
            hostObject.AddComponent<FrontEndActions>();
            return (MenuScreen)hostObject.AddComponent(type);
        }
    }

    public static class MenuTests
    {
        // Within the engine's vector equality (a hundred-thousandth).
        public static void Close(Vector3 expected, Vector3 actual, string message = null)
        {
            Assert.True(expected == actual, "expected " + expected + ", got " + actual + (message == null ? "" : ": " + message));
        }

        static readonly string[][] s_Parts =
        {
            null,
            new[] { "ListPartA", "ListPartC" },
            new[] { "ListPartB", "ListPartC" },
            new[] { "PanelA", "ListPartC" },
            new[] { "PanelB", "ListPartC" },
            new[] { "ShowcasePanel", "ListPartC" },
        };

        static string PartName(Transform t)
        {
            CloseCounter counter = t.GetComponent<CloseCounter>();
            return counter != null ? counter.partName : t.name;
        }

        [CorvaTest]
        public static IEnumerator EveryKindIsBuiltFromItsPartsAndClosesWithOneCloseMessageToEachPart()
        {
            MenuFixture.Screen(3);
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            MenuScreen menus = MenuFixture.Host(typeof(MenuScreen));
            yield return 1;
            Assert.True(menus.host is FrontEndActions, "the room's menus show the front end's actions");
            int[] events = { 20, 22, 25, 32, 34 };
            for (int kind = 1; kind <= 5; ++kind)
            {
                CloseCounter.heard.Clear();
                recorder.lines.Clear();
                menus.OpenMenu(3, kind);
                GameObject menu = menus.currentMenu;
                Assert.True(menu != null && menus.HasOpenMenu(), "kind " + kind + " is open");
                Assert.Equal(kind, menus.CurrentMenuKind());
                Close(Vector3.zero, menu.transform.position, "the root at the origin");
                Assert.Equal(s_Parts[kind].Length, menu.transform.childCount, "kind " + kind + "'s parts");
                for (int i = 0; i < s_Parts[kind].Length; ++i)
                {
                    Transform part = menu.transform.GetChild(i);
                    Assert.Equal(s_Parts[kind][i], PartName(part), "kind " + kind + " part " + i);
                    // Landscape, 16:9: the table's landscape place at the table's scale, 1.
                    Vector3 expected = i == 0 ? new Vector3(1000f, 420f, -400f) : new Vector3(1000f, 215f, -400f);
                    Close(expected, part.localPosition, "kind " + kind + " part " + i + " placed");
                    Close(new Vector3(1f, 1f, 1f), part.localScale, "kind " + kind + " part " + i + " scale");
                }
                MenuInvokeButton close = menu.GetComponentInChildren<MenuInvokeButton>();
                Assert.True(close != null && close.target == menus, "the close bar calls this host");
                Assert.Equal(1, recorder.lines.Count, string.Join("\n", recorder.lines.ToArray()));
                Assert.True(recorder.lines[0].Contains("FrontEndEvent" + events[kind - 1]), recorder.lines[0]);
                menus.CloseMenu();
                menus.CloseMenu();
                Assert.True(!menus.HasOpenMenu() && menus.currentMenu == null, "closed");
                foreach (string part in s_Parts[kind])
                    Assert.Equal(1, CloseCounter.heard[part], "kind " + kind + ": " + part + " heard the close once");
                yield return 1;
            }
            // Opening closes the menu on screen first: its parts hear the close once.
            CloseCounter.heard.Clear();
            menus.OpenMenu(3, 3);
            menus.OpenMenu(3, 4);
            Assert.Equal(1, CloseCounter.heard["PanelA"], "the help panel closed by opening the achievements");
            Assert.True(!CloseCounter.heard.ContainsKey("PanelB"), "the open menu has not heard it");
            menus.CloseMenu();
            Object.Destroy(menus.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator KindSevenOpensTheDefaultMenuAndRecordsKindZero()
        {
            MenuFixture.Screen(3);
            MenuScreen menus = MenuFixture.Host(typeof(MenuScreen));
            yield return 1;
            menus.OpenMenu(3, 7);
            Assert.Equal(0, menus.CurrentMenuKind());
            Assert.Equal("LandscapeMenu", PartName(menus.currentMenu.transform));
            menus.CloseMenu();
            Object.Destroy(menus.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator ATurnRebuildsTheOpenKindForTheNewOrientationAndATurnWithoutAMenuDoesNothing()
        {
            MenuFixture.Screen(3);
            MenuScreen menus = MenuFixture.Host(typeof(MenuScreen));
            yield return 1;
            menus.OpenMenu(3, 3);
            GameObject before = menus.currentMenu;
            CloseCounter.heard.Clear();
            // The orientation it was built for, announced again (as the manager's start does), is
            // no turn: the same menu stays and none is closed.
            OrientationManager.Instance.NotifyCurrentOrientation();
            Assert.True(menus.currentMenu == before, "the same menu after a re-announcement");
            Assert.Equal(0, CloseCounter.heard.Count, "none closed by it");
            MenuFixture.Screen(1);
            Assert.True(menus.currentMenu != null && menus.currentMenu != before, "a new menu");
            Assert.Equal(3, menus.CurrentMenuKind());
            Assert.Equal(1, CloseCounter.heard["PanelA"], "the old one closed once");
            Transform panel = menus.currentMenu.transform.GetChild(0);
            Assert.Equal("PanelA", PartName(panel));
            Close(new Vector3(1000f, 440f, -400f), panel.localPosition, "the portrait place");
            // 16:9 upright: two thirds across the sprite plane, the depth kept.
            Close(new Vector3(0.6666667f, 0.6666667f, 1f), panel.localScale, "the portrait scale of class 2");
            menus.CloseMenu();
            CloseCounter.heard.Clear();
            MenuFixture.Screen(3);
            Assert.True(!menus.HasOpenMenu(), "no menu is made by a turn");
            Assert.Equal(0, CloseCounter.heard.Count, "and none closed");
            Object.Destroy(menus.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator ThePlayerListHoldsTheThreePlayersAndTheCabinetWalksIt()
        {
            MenuFixture.Screen(3);
            MenuScreen menus = MenuFixture.Host(typeof(MenuScreen));
            yield return 1;
            menus.OpenMenu(3, 2);
            ScrollListControl list = ChildSearch.FindBelow(menus.currentMenu.transform, MenuLayoutTable.MenuListName)
                                         .GetComponent<ScrollListControl>();
            Assert.Equal(3, list.Count, "three players");
            for (int i = 0; i < 3; ++i)
            {
                Assert.Equal(MenuLayoutTable.PlayerItemNames[i], list.GetItem(i).gameObject.name, "player " + i);
                Assert.True(list.GetItem(i).gameObject.GetComponent<iCadeActionMapper>() != null, "item " + i + " has its mapper");
            }
            menus.CloseMenu();
            Object.Destroy(menus.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator TheUpAndDownMappersMoveTheSelectionAsATapOnTheNeighbourDoes()
        {
            GameObject listObject = new GameObject("NavigatedList");
            ScrollListControl list = listObject.AddComponent<ScrollListControl>();
            list.touchScroll = false;
            GameObject spacer = new GameObject(ListItemNavigation.SpacerName);
            spacer.AddComponent<UIListItemButton>();
            GameObject[] items = { spacer, new GameObject("A"), new GameObject("B"), new GameObject("C") };
            for (int i = 1; i < items.Length; ++i)
                items[i].AddComponent<UIListItemButton>();
            list.sceneItems = items;
            yield return 1;
            ListItemNavigation.Attach(list);
            int changes = 0;
            list.AddChangeListener(delegate (IUIObject o) { ++changes; });
            Assert.True(spacer.GetComponent<iCadeActionMapper>() == null, "spacers are passed over");
            iCadeActionMapper a = items[1].GetComponent<iCadeActionMapper>();
            iCadeActionMapper b = items[2].GetComponent<iCadeActionMapper>();
            iCadeActionMapper c = items[3].GetComponent<iCadeActionMapper>();
            // The entries: Up first, then Down.
            Assert.Equal(iCadeButton.Up, a.entries[0].button);
            Assert.Equal(iCadeButton.Down, a.entries[1].button);
            list.SetSelectedIndex(2);
            changes = 0;
            a.entries[1].action();
            Assert.True(list.SelectedItem.gameObject == items[2], "another item selected: A's Down does nothing");
            Assert.Equal(0, changes, "and nothing changed");
            b.entries[1].action();
            Assert.True(list.SelectedItem.gameObject == items[3], "B's Down selects C");
            Assert.Equal(1, changes, "through the list's own selection, as a tap does");
            // The same press reaches C's mapper later in the frame: the selection moves once.
            c.entries[0].action();
            Assert.True(list.SelectedItem.gameObject == items[3], "one move a press");
            yield return 1;
            c.entries[1].action();
            Assert.True(list.SelectedItem.gameObject == items[3], "nothing below the last");
            c.entries[0].action();
            Assert.True(list.SelectedItem.gameObject == items[2], "C's Up selects B the next frame");
            yield return 1;
            b.entries[0].action();
            Assert.True(list.SelectedItem.gameObject == items[1], "B's Up selects A, not the spacer above it");
            yield return 1;
            a.entries[0].action();
            Assert.True(list.SelectedItem.gameObject == items[1], "nothing above the first entry");
            Object.Destroy(listObject);
            foreach (GameObject item in items)
                Object.Destroy(item);
            yield return 1;
        }

        [CorvaTest]
        public static void TheShapeTableScalesEachClassHeldLandscapeAndUpright()
        {
            // class, landscape, expected x (= y), the screen 1136 x 640
            object[][] cases =
            {
                new object[] { 1, true, 1f }, new object[] { 1, false, 0.75f },
                new object[] { 0, true, 1f }, new object[] { 0, false, 0.6666667f },
                new object[] { 2, true, 1f }, new object[] { 2, false, 0.6666667f },
                new object[] { 5, true, 1136f / 640f }, new object[] { 5, false, 1f },
            };
            foreach (object[] c in cases)
            {
                float s = (float)c[2];
                Close(new Vector3(s, s, 1f), ScreenShapeScaler.DefaultScale((int)c[0], (bool)c[1], 1136f, 640f),
                             "class " + c[0] + (((bool)c[1]) ? " landscape" : " upright"));
            }
        }

        [CorvaTest]
        public static void TheScalerScalesItsObjectForTheScreenAndTurns()
        {
            MenuFixture.Screen(3);
            GameObject scaled = new GameObject("Scaled");
            ScreenShapeScaler scaler = scaled.AddComponent<ScreenShapeScaler>();
            Close(new Vector3(1f, 1f, 1f), scaled.transform.localScale, "16:9 landscape");
            MenuFixture.Screen(1);
            Close(new Vector3(0.6666667f, 0.6666667f, 1f), scaled.transform.localScale, "16:9 upright");
            scaler.useShapeTable = false;
            scaled.transform.localScale = new Vector3(2f, 2f, 2f);
            MenuFixture.Screen(3);
            Close(new Vector3(2f, 2f, 2f), scaled.transform.localScale, "the table off leaves the scale");
            Object.DestroyImmediate(scaled);
        }

        static GameObject Banner(string name)
        {
            return new GameObject(name);
        }

        [CorvaTest]
        public static IEnumerator InTheFirstSceneABannerSlidesBetween650And400AtX1000ThenGoes()
        {
            Assert.Equal(0, Application.loadedLevel, "the tests run in the first scene");
            MenuPrefabRegistry registry = MenuFixture.Registry();
            GameObject banner = Banner("SlidingBanner");
            registry.SlideBanner(banner, 0.5f, 0.5f);
            Close(new Vector3(1000f, 650f, -500f), banner.transform.position, "at the top first");
            Assert.True(registry.activeBanner == banner, "the active banner");
            // 0.5 s slide at 1/60 s a frame, and a few frames to end the tween.
            yield return 35;
            Close(new Vector3(1000f, 400f, -500f), banner.transform.position, "shown after the slide");
            yield return 20;
            Close(new Vector3(1000f, 400f, -500f), banner.transform.position, "held");
            yield return 40;
            Assert.True(banner == null, "gone once back at the top");
            Assert.True(registry.activeBanner == null, "and forgotten");
        }

        [CorvaTest]
        public static IEnumerator TwoBannersWithinTheHoldTimeTheFirstIsDestroyedWhenTheSecondStarts()
        {
            MenuPrefabRegistry registry = MenuFixture.Registry();
            GameObject first = Banner("FirstBanner");
            registry.SlideBanner(first, 0.5f, 1.0f);
            yield return 40;
            Assert.True(first != null, "the first holds");
            GameObject second = Banner("SecondBanner");
            registry.SlideBanner(second, 0.5f, 1.0f);
            yield return 1;
            Assert.True(first == null, "the first destroyed");
            Assert.True(registry.activeBanner == second, "the second slides");
            registry.ClearBanner();
            yield return 1;
            Assert.True(second == null && registry.activeBanner == null, "cleared");
        }

        [CorvaTest]
        public static void AnAchievementWithoutAnIconLogsAndShowsNoBannerAndOneWithAnIconCarriesIt()
        {
            MenuPrefabRegistry registry = MenuFixture.Registry();
            GameObject libraryBefore = registry.iconLibrary, bannerBefore = registry.achievementBannerPrefab;
            LogWatch noBanner = new LogWatch();
            registry.iconLibrary = null;
            Assert.True(registry.CreateAchievementBanner("played_Ostrak") == null, "no library, no banner");
            Assert.Equal(1, noBanner.Count, "one error");
            registry.iconLibrary = MenuFixture.Template("Icons");
            MenuFixture.Template("played_Ostrak").transform.parent = registry.iconLibrary.transform;
            registry.achievementBannerPrefab = MenuFixture.Template("AchievementBanner");
            LogWatch missing = new LogWatch();
            Assert.True(registry.CreateAchievementBanner("played_Kovix") == null, "no icon, no banner");
            Assert.Equal(1, missing.Count, "one error");
            Assert.True(missing.Lines[0].Contains("played_Kovix"), missing.Lines[0]);
            GameObject banner = registry.CreateAchievementBanner("played_Ostrak");
            Assert.True(banner != null, "the icon's banner");
            Transform icon = banner.transform.Find("played_Ostrak");
            Assert.True(icon != null, "carries its icon");
            Close(new Vector3(-155f, 4f, -10f), icon.localPosition, "at the icon's place");
            Assert.Equal("Ostrak played", registry.achievementTitles["played_Ostrak"]);
            Assert.Equal(12, registry.achievementTitles.Count, "twelve titles");
            Object.DestroyImmediate(banner);
            registry.iconLibrary = libraryBefore;
            registry.achievementBannerPrefab = bannerBefore;
        }

        [CorvaTest]
        public static void CopiedPartsAndMissingPartsOfTheRegistry()
        {
            MenuPrefabRegistry registry = MenuFixture.Registry();
            GameObject copy = registry.CopyNamedPart("ShowcasePanel");
            Assert.True(copy != null && copy.name == "ShowcasePanel", "a named part's copy");
            Object.DestroyImmediate(copy);
            LogWatch log = new LogWatch();
            Assert.True(registry.CopyNamedPart("NoSuchPart") == null, "a missing part");
            Assert.True(registry.CopyNamedPart("ShowcasePanel", true) == null, "no second library");
            Assert.Equal(2, log.Count, "an error each");
            GameObject panel = registry.CreatePanelB();
            Close(new Vector3(1000f, 0f, 0f), panel.transform.position, "panel B at x 1000");
            Object.DestroyImmediate(panel);
        }

        [CorvaTest]
        public static IEnumerator AnAwardThatUnlocksNothingSlidesOneTicketBannerCountingToTheAward()
        {
            MenuPrefabRegistry registry = MenuFixture.Registry();
            GameObject before = registry.ticketBannerPrefab;
            GameObject template = MenuFixture.Template("TicketBanner");
            template.AddComponent<TicketCountUp>();
            registry.ticketBannerPrefab = template;
            UnlockWatcher.Instance = null;
            PlayerPrefs.DeleteAll();
            TicketTracker tracker = new GameObject("TicketTracker").AddComponent<TicketTracker>();
            yield return 1;
            // Ostrak earns at 0.04: 5000 gives 200.
            tracker.RecordScore(5000, "Ostrak");
            GameObject banner = tracker.ticketBanner;
            Assert.True(banner != null, "the ticket banner");
            Assert.Equal(200L, banner.GetComponent<TicketCountUp>().target, "counting to the award");
            Assert.True(registry.activeBanner == banner, "sliding");
            Close(new Vector3(1000f, 650f, -500f), banner.transform.position, "from the top");
            tracker.RecordScore(5000, "Ostrak");
            Assert.True(tracker.ticketBanner == banner && registry.activeBanner == banner, "one banner while it shows");
            registry.ClearBanner();
            yield return 1;
            registry.ticketBannerPrefab = before;
            Object.Destroy(tracker.gameObject);
            PlayerPrefs.DeleteAll();
            yield return 1;
        }

        // An award that crosses a price slides the cabinet's banner down from the top of the first
        // scene's sprite plane (y 650) to y 400 at x 1000, holds it, and takes it back up and away.
        [CorvaTest]
        public static IEnumerator AnUnlockSlidesTheCabinetsBannerInAndAwayThroughTheRegistry()
        {
            MenuPrefabRegistry registry = MenuFixture.Registry();
            registry.ClearBanner();
            UnlockList list = new GameObject("UnlockList").AddComponent<UnlockList>();
            list.bannerPrefab = MenuFixture.Template("UnlockBannerTemplate");
            list.entries = new[] { new UnlockListItemSpec { title = "First", price = 150 } };
            UnlockWatcher.Instance = null;
            UnlockWatcher watcher = new GameObject("UnlockWatcher").AddComponent<UnlockWatcher>();
            watcher.unlockList = list;
            // Ten frames a slide and five of hold at the host's 1/60 s a frame.
            watcher.bannerSlideSeconds = 10f / 60f;
            watcher.bannerHoldSeconds = 5f / 60f;
            yield return 1;
            Assert.True(watcher.CheckUnlocks(100, 200), "150 crossed");
            Assert.Equal(1, watcher.transform.childCount, "the banner under the watcher");
            GameObject banner = watcher.transform.GetChild(0).gameObject;
            Assert.True(registry.activeBanner == banner, "the registry slides it");
            Close(new Vector3(1000f, 650f, -500f), banner.transform.position, "from the top");
            float lowest = 650f;
            for (int frame = 0; frame < 18; ++frame)
            {
                yield return 1;
                lowest = Mathf.Min(lowest, banner.transform.position.y);
            }
            Assert.Near(400.0, lowest, 1e-3, "down to the shown point");
            Assert.Near(1000.0, banner.transform.position.x, 1e-3, "at x 1000");
            yield return 20;
            Assert.True(banner == null && registry.activeBanner == null, "back up and gone");
            Assert.False(watcher.CheckUnlocks(200, 300), "nothing more to unlock");
            Object.Destroy(watcher.gameObject);
            Object.Destroy(list.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator TheMenuHostSubclassesForwardLinkAndHalveTheirBody()
        {
            MenuFixture.Screen(1);
            MenuPrefabRegistry registry = MenuFixture.Registry();
            PlayerForwardMenuScreen forwarder = (PlayerForwardMenuScreen)MenuFixture.Host(typeof(PlayerForwardMenuScreen));
            MessageRecorder heard = forwarder.gameObject.AddComponent<MessageRecorder>();
            LinkedMenuScreen linked = (LinkedMenuScreen)MenuFixture.Host(typeof(LinkedMenuScreen));
            PortraitHalfMenuScreen halving = (PortraitHalfMenuScreen)MenuFixture.Host(typeof(PortraitHalfMenuScreen));
            GameObject portraitBefore = registry.portraitMenuPrefab;
            GameObject menu = MenuFixture.Template("HalvedMenu");
            GameObject body = new GameObject(PortraitHalfMenuScreen.BodyName);
            body.transform.parent = menu.transform;
            registry.portraitMenuPrefab = menu;
            yield return 1;
            forwarder.ForwardPlayer2();
            forwarder.ForwardPlayer0();
            forwarder.ForwardPlayer1();
            Assert.Equal("player 2|player 0|player 1", string.Join("|", heard.heard.ToArray()), "to the host's object, in order");
            FrontEndActions linkedActions = linked.GetComponent<FrontEndActions>();
            Assert.True(linkedActions.menuScreen == linked, "the host's menu link is this host");
            halving.OpenMenu(1, 0);
            Transform halved = halving.currentMenu.transform.Find(PortraitHalfMenuScreen.BodyName);
            Close(new Vector3(0.5f, 0.5f, 0.5f), halved.localScale, "halved upright");
            Assert.True(halving.currentMenu.transform.Find(MenuScreen.FrontEndCloseName) == null, "the base callback still runs");
            halving.CloseMenu();
            registry.portraitMenuPrefab = portraitBefore;
            foreach (MenuScreen host in new MenuScreen[] { forwarder, linked, halving })
                Object.Destroy(host.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator ThePageActionsOpenTheirKindsAndTheTabActionsSendTheirNumbers()
        {
            MenuFixture.Screen(3);
            AnalyticsRecorder recorder = AnalyticsRecorder.Install();
            MenuScreen menus = MenuFixture.Host(typeof(LinkedMenuScreen));
            GameObject tabsObject = new GameObject("Tabs");
            FrontEndTabActions tabs = tabsObject.AddComponent<FrontEndTabActions>();
            MessageRecorder heard = tabsObject.AddComponent<MessageRecorder>();
            yield return 1;
            FrontEndActions actions = menus.GetComponent<FrontEndActions>();
            actions.ShowPanelPage3();
            Assert.Equal(3, menus.CurrentMenuKind());
            recorder.lines.Clear();
            actions.ReportedPage4();
            Assert.Equal(4, menus.CurrentMenuKind());
            Assert.True(recorder.lines[0].Contains(FrontEndActions.PageEventPrefix + "4"), "the named event first: " + recorder.lines[0]);
            actions.ShowPanelPage0();
            Assert.Equal(0, menus.CurrentMenuKind());
            menus.CloseMenu();
            tabs.SelectTab3();
            tabs.SelectTab0();
            Assert.Equal("tab 3|tab 0", string.Join("|", heard.heard.ToArray()));
            Object.Destroy(tabsObject);
            Object.Destroy(menus.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator TheOptionListTakesItsSiblingsInTheEntryOrderBetweenItsSpacers()
        {
            List<string> moved = MenuListBuilder.OrderedNames(true);
            Assert.Equal(MenuListBuilder.EntryNames[1], moved[0], "the first goes last");
            Assert.Equal(MenuListBuilder.EntryNames[0], moved[7]);
            GameObject part = new GameObject("OptionsPart");
            // The siblings in another order than the list's.
            for (int i = MenuListBuilder.EntryNames.Length - 1; i >= 0; --i)
            {
                GameObject entry = new GameObject(MenuListBuilder.EntryNames[i]);
                entry.transform.parent = part.transform;
                entry.AddComponent<MenuListItemButton>();
            }
            GameObject listObject = new GameObject("MenuList");
            listObject.transform.parent = part.transform;
            ScrollListControl list = listObject.AddComponent<ScrollListControl>();
            list.touchScroll = false;
            MenuListBuilder builder = listObject.AddComponent<MenuListBuilder>();
            GameObject spacer = MenuFixture.Template("OptionSpacer");
            spacer.AddComponent<UIListItemButton>();
            builder.spacerPrefab = spacer;
            yield return 1;
            Assert.Equal(11, list.Count, "two spacers, eight entries, one spacer");
            for (int i = 0; i < 11; ++i)
            {
                string expected = i < 2 || i == 10 ? ListItemNavigation.SpacerName : MenuListBuilder.EntryNames[i - 2];
                Assert.Equal(expected, list.GetItem(i).gameObject.name, "item " + i);
            }
            Assert.True(list.GetItem(2).gameObject.GetComponent<iCadeActionMapper>() != null, "the entries walk by the cabinet");
            Object.Destroy(part);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator AListItemCallsItsMethodOnATapAndNotAfterADragPastTheThreshold()
        {
            GameObject listObject = new GameObject("TappedList");
            ScrollListControl list = listObject.AddComponent<ScrollListControl>();
            list.touchScroll = false;
            list.dragThreshold = 10f;
            GameObject itemObject = new GameObject("TappedItem");
            MenuListItemButton item = itemObject.AddComponent<MenuListItemButton>();
            MessageRecorder heard = new GameObject("Receiver").AddComponent<MessageRecorder>();
            item.target = heard;
            item.methodName = "Picked";
            list.sceneItems = new GameObject[] { itemObject };
            yield return 1;
            // pointer moved from its press, heard
            object[][] cases = { new object[] { 0f, "picked" }, new object[] { 9f, "picked" }, new object[] { 11f, "" } };
            foreach (object[] c in cases)
            {
                heard.heard.Clear();
                POINTER_INFO tap = new POINTER_INFO();
                tap.pointerEvent = PointerEvent.Click;
                tap.pressPosition = new Vector3(100f, 100f, 0f);
                tap.position = new Vector3(100f + (float)c[0], 100f, 0f);
                item.HandlePointer(ref tap);
                yield return 2;
                Assert.Equal((string)c[1], string.Join("|", heard.heard.ToArray()), "moved " + c[0]);
            }
            Object.Destroy(listObject);
            Object.Destroy(itemObject);
            Object.Destroy(heard.gameObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator ARegistryWithoutPartsOpensEveryKindAsAnEmptyRootWithAnErrorAPart()
        {
            MenuFixture.Screen(3);
            MenuPrefabRegistry registry = MenuFixture.Registry();
            GameObject[] kept = { registry.listPartA, registry.listPartB, registry.listPartC, registry.panelPrefabA,
                                  registry.panelPrefabB, registry.namedPartsLibrary };
            registry.listPartA = registry.listPartB = registry.listPartC = null;
            registry.panelPrefabA = registry.panelPrefabB = registry.namedPartsLibrary = null;
            MenuScreen menus = MenuFixture.Host(typeof(MenuScreen));
            yield return 1;
            for (int kind = 1; kind <= 5; ++kind)
            {
                LogWatch log = new LogWatch();
                menus.OpenMenu(3, kind);
                Assert.True(menus.currentMenu != null && menus.currentMenu.transform.childCount == 0, "kind " + kind + ": an empty root");
                Assert.Equal(kind, menus.CurrentMenuKind());
                Assert.True(log.Count >= 2, "kind " + kind + ": an error a missing part: " + string.Join(" / ", log.Lines.ToArray()));
                menus.CloseMenu();
            }
            registry.listPartA = kept[0];
            registry.listPartB = kept[1];
            registry.listPartC = kept[2];
            registry.panelPrefabA = kept[3];
            registry.panelPrefabB = kept[4];
            registry.namedPartsLibrary = kept[5];
            Object.Destroy(menus.gameObject);
            yield return 1;
        }
    }
}
