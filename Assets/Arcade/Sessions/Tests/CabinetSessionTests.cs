// The Ostrak session with its cabinet in the engine: the cabinet scene's camera, placement and
// variant choice per screen shape and orientation, the shared buttons' handlers, pausing and
// resuming, the stick's reading and the cabinet controller's columns.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class CabinetSessionTests
    {
        static string s_Model;

        // A session on a cabinet scene with a square and a wide prefab and the variant lists given.
        static RecordingOstrak MakeCabinetSession(GameObject[] square, GameObject[] wide, string[] names)
        {
            if (s_Model == null)
                s_Model = Native.DeviceHardwareModel();
            SessionFixture.InstallRoms();
            CabinetFixture.EnsureMenus();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            session.squareCabinetPrefab = CabinetFixture.CabinetPrefab("SquareCabinet", 10f, 20f);
            session.wideCabinetPrefab = CabinetFixture.CabinetPrefab("WideCabinet", 30f, 40f);
            session.squareScreenCabinets = square;
            session.wideScreenCabinets = wide;
            session.cabinetVariantNames = names;
            session.gameObject.AddComponent<CabinetScene>();
            session.gameObject.AddComponent<MenuScreen>();
            return session;
        }

        static void Done(Ostrak session)
        {
            SessionFixture.End(session);
            CabinetFixture.Clear();
            Native.SetDeviceNames(Native.DeviceSystemName(), Native.DeviceSystemVersion(), Native.DeviceName(), s_Model);
            PlayerPrefs.DeleteKey("Ostrak_Cabinet");
            Native.SetScreenOrientation(1);
        }

        static string LayoutName(Ostrak session)
        {
            return session.cabinet == null ? "none" : session.cabinet.name;
        }

        static GameObject[] Variants(params GameObject[] v) { return v; }

        [CorvaTest]
        public static IEnumerator OnAWideScreenTheCameraShows512InLandscapeAnd605InPortraitAtTheTallPosition()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            GameObject wide = CabinetFixture.Variant("Wide0", CabinetScene.WideLandscapeLayoutName,
                                                     CabinetScene.LandscapeLayoutName, CabinetScene.PortraitLayoutName);
            GameObject square = CabinetFixture.Variant("Square0", CabinetScene.LandscapeLayoutName, CabinetScene.PortraitLayoutName);
            RecordingOstrak session = MakeCabinetSession(Variants(square), Variants(wide), new[] { "Classic" });
            yield return 2;
            Assert.Equal(2, GameUtils.GetScreenAspectClass(), "1136 x 640 is 16:9");
            Camera camera = Camera.main;
            Assert.Equal(512f, camera.orthographicSize, "landscape shows 512 units");
            Assert.Equal(-1000f, camera.nearClipPlane, "near");
            Assert.Equal(1000f, camera.farClipPlane, "far");
            Assert.Equal(new Vector3(0f, 40f, 2f), session.transform.position, "the landscape placement at z 2");
            Assert.Equal(new Vector3(4f, 1f, 5f), session.transform.localScale, "its scale");
            Assert.Equal(CabinetScene.WideLandscapeLayoutName + "(Clone)", LayoutName(session), "the 16:9 landscape layout");
            Assert.Equal(new Vector3(0f, 0f, 1f), session.cabinet.transform.position, "a layout at z 1");
            Assert.True(session.menuButton != null && session.coinButton != null && session.rotateButton != null, "the shared buttons bound");
            Assert.True(session.cabinetController != null && session.stick != null, "the controller and the stick");
            Assert.True(session.startButton != null && session.actionButton != null, "the session's buttons");

            // The turn to portrait: the tall view at the tall position.
            Native.SetScreenSize(640, 1136);
            Native.SetScreenOrientation(1);
            yield return 2;
            Assert.Equal(1, OrientationManager.currentOrientation, "adopted");
            Assert.Near(605.8666, camera.orthographicSize, 1e-3, "portrait shows 605.8666 units");
            Assert.Equal(0x42BBBBB3, System.BitConverter.ToInt32(System.BitConverter.GetBytes(93.8666f), 0), "93.8666's bits");
            Assert.Equal(new Vector3(0f, 93.8666f, 0f), camera.transform.localPosition, "at the tall camera position");
            Assert.Equal(new Vector3(0f, 30f, 2f), session.transform.position, "the wide prefab's portrait placement");
            Assert.Equal(new Vector3(2f, 1f, 3f), session.transform.localScale, "its scale");
            Assert.Equal(CabinetScene.PortraitLayoutName + "(Clone)", LayoutName(session), "the portrait layout");
            Done(session);
        }

        [CorvaTest]
        public static IEnumerator AFourByThreeScreenTakesTheSquarePrefabAndVariantsAndANineIsClamped()
        {
            CabinetFixture.SetScreen(2048, 1536, 3);
            PlayerPrefs.SetInt("Ostrak_Cabinet", 9);
            GameObject wide = CabinetFixture.Variant("Wide0", CabinetScene.LandscapeLayoutName, CabinetScene.PortraitLayoutName);
            GameObject square0 = CabinetFixture.Variant("Square0", CabinetScene.LandscapeLayoutName);
            // The second square variant's layout is the one without a cabinet controller.
            GameObject square1 = CabinetFixture.Variant("Square1");
            GameObject marked = CabinetFixture.Layout(square1, CabinetScene.LandscapeLayoutName);
            Object.DestroyImmediate(marked.GetComponent<iCadeController>());
            RecordingOstrak session = MakeCabinetSession(Variants(square0, square1), Variants(wide), new[] { "Classic", "Neon" });
            yield return 2;
            Assert.Equal(1, GameUtils.GetScreenAspectClass(), "2048 x 1536 is 4:3");
            Assert.Equal(1, session.cabinetVariant, "a stored 9 is clamped to the last index");
            Assert.True(session.cabinetController == null, "the second square variant's layout (the one without a controller)");
            Assert.Equal(new Vector3(0f, 20f, 2f), session.transform.position, "the square prefab's landscape placement");
            Assert.Equal(512f, Camera.main.orthographicSize, "512 on 4:3");
            Assert.Equal(9, PlayerPrefs.GetInt("Ostrak_Cabinet", -1), "the preference keeps its value");
            Done(session);
        }

        [CorvaTest]
        public static IEnumerator AWideVariantWithoutTheWideLayoutTakesTheOtherAndTheDefaultNameWins()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            PlayerPrefs.SetInt("Ostrak_Cabinet", 0);
            GameUtils.useDefaultCabinetVariant = true;
            GameObject wide0 = CabinetFixture.Variant("Wide0", CabinetScene.WideLandscapeLayoutName);
            GameObject wide1 = CabinetFixture.Variant("Wide1", CabinetScene.LandscapeLayoutName);
            RecordingOstrak session = MakeCabinetSession(Variants(wide0, wide1), Variants(wide0, wide1),
                                                         new[] { "Neon", EmuGameBase.DefaultCabinetVariantName });
            yield return 2;
            Assert.Equal(1, session.cabinetVariant, "the default-named variant");
            Assert.Equal(CabinetScene.LandscapeLayoutName + "(Clone)", LayoutName(session), "its only landscape layout");
            Assert.Equal(0, PlayerPrefs.GetInt("Ostrak_Cabinet", -1), "the stored variant is untouched");
            // A variant lacking the layout for the orientation: an error, and the cabinet stays.
            GameObject before = session.cabinet;
            Native.ClearCapturedLog();
            session.SelectCabinetVariant(0);
            Assert.Equal(0, PlayerPrefs.GetInt("Ostrak_Cabinet", -1), "selected and stored");
            session.wideScreenCabinets = Variants(CabinetFixture.Variant("Bare"));
            session.SelectCabinetVariant(0);
            Assert.True(SessionFixture.LogContains("Ostrak: cabinet variant 0 has no layout for orientation LandscapeLeft"), "the error names the variant and orientation");
            Assert.True(session.cabinet != null && session.cabinet != before, "the cabinet installed before stays");
            Done(session);
        }

        [CorvaTest]
        public static IEnumerator ACabinetWithoutASharedButtonClearsItInsteadOfKeepingTheOldOne()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            GameObject wide = CabinetFixture.Variant("Wide0", CabinetScene.WideLandscapeLayoutName);
            RecordingOstrak session = MakeCabinetSession(Variants(wide), Variants(wide), new[] { "Classic" });
            yield return 2;
            Assert.True(session.menuButton != null && session.stick != null, "bound on the first cabinet");
            GameObject bare = CabinetFixture.Layout(CabinetFixture.Variant("Bare"), "Bare", EmuGameBase.MenuButtonName, Ostrak.StickName);
            GameObject copy = (GameObject)Object.Instantiate(bare);
            session.InstallCabinet(copy);
            yield return 1;
            Assert.True(ReferenceEquals(session.menuButton, null), "no menu button on the new cabinet, none kept");
            Assert.True(ReferenceEquals(session.stick, null), "no stick kept either");
            Assert.True(session.coinButton != null && session.coinButton.transform.IsChildOf(copy.transform), "the coin button is the new cabinet's");
            Done(session);
        }

        [CorvaTest]
        public static IEnumerator AFirstCoinWithMenuPagesOpensKindTwoAndPausesAndTheSecondInserts()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            GameObject wide = CabinetFixture.Variant("Wide0", CabinetScene.WideLandscapeLayoutName);
            RecordingOstrak session = MakeCabinetSession(Variants(wide), Variants(wide), new[] { "Classic" });
            session.firstCoinMenuPages = new GameObject[] { new GameObject("Page") };
            yield return 6;
            Assert.True(session.machineReady, "running");
            MenuScreen menus = session.GetComponent<MenuScreen>();
            session.OnCabinetCoinInput();
            Assert.True(menus.HasOpenMenu(), "a menu opened");
            Assert.Equal(2, menus.CurrentMenuKind(), "of kind 2");
            Assert.True(session.paused, "paused");
            Assert.False(session.firstCoinPending, "the first coin is spent");
            Assert.Equal(0, session.controlBits & 1, "no coin went in");
            int steps = session.framesRun;
            yield return 3;
            Assert.Equal(steps, session.framesRun, "no machine step while paused");
            session.OnCabinetCoinInput();
            Assert.Equal(1, session.controlBits & 1, "the second coin goes in");
            Done(session);
        }

        [CorvaTest]
        public static IEnumerator ResumeReleasesEveryHeldControlBelowTheCabinetAndTheMenuOpensWithPause()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            GameObject wide = CabinetFixture.Variant("Wide0", CabinetScene.WideLandscapeLayoutName);
            RecordingOstrak session = MakeCabinetSession(Variants(wide), Variants(wide), new[] { "Classic" });
            yield return 6;
            MenuScreen menus = session.GetComponent<MenuScreen>();
            // The session's buttons and stick show once the first coin went in.
            Assert.False(session.stick.gameObject.activeSelf, "the stick is hidden until the first coin");
            session.OnCabinetCoinInput();
            Assert.True(session.stick.gameObject.activeSelf, "and shown after it");
            session.startButton.SetControlState((int)PushButtonState.ACTIVE);
            session.actionButton.SetControlState((int)PushButtonState.ACTIVE);
            int releases = 0;
            PointerInputDelegate count = delegate (ref POINTER_INFO p) { if (p.pointerEvent == PointerEvent.Up) ++releases; };
            session.actionButton.AddInputListener(count);
            session.OnCabinetMenuInput();
            Assert.True(menus.HasOpenMenu() && menus.CurrentMenuKind() == 0, "the pause menu, kind 0");
            Assert.True(session.paused, "paused");
            Assert.True(session.cabinetController.IsSuspended, "the cabinet controller is suspended");
            Assert.False(session.stick.gameObject.activeSelf, "the stick is hidden under the menu");
            session.OnCabinetMenuInput();
            Assert.False(menus.HasOpenMenu(), "closed");
            Assert.False(session.paused, "running again");
            Assert.Equal((int)PushButtonState.NORMAL, session.startButton.ControlState, "the start button let go");
            Assert.Equal((int)PushButtonState.NORMAL, session.actionButton.ControlState, "the action button let go");
            Assert.Equal(1, releases, "with a release event");
            Assert.True(session.stick.gameObject.activeSelf, "the stick is back");
            Done(session);
        }

        [CorvaTest]
        public static IEnumerator TheStickSetsBothHalvesNearADiagonalAndTheCabinetSetsItsColumns()
        {
            SessionFixture.InstallRoms();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            yield return 1;
            session.playerIndex = 1;
            uint up = session.inputBits[1, 0], right = session.inputBits[1, 1], down = session.inputBits[1, 2], left = session.inputBits[1, 3];
            // deflection -> bits of player 1.
            object[][] cases = {
                new object[] { new Vector2(0.5f, 0.4f), right | up },
                new object[] { new Vector2(0.5f, 0.2f), right },
                new object[] { new Vector2(0.2f, -0.5f), down },
                new object[] { new Vector2(-0.5f, -0.45f), left | down },
                new object[] { new Vector2(0f, 0f), 0u },
            };
            foreach (object[] c in cases)
            {
                session.controlBits = 0;
                session.ReadStick((Vector2)c[0]);
                Assert.Equal((uint)c[1], (uint)session.controlBits, "stick at " + c[0]);
            }
            Assert.Equal(0u, (right | up | down | left) & ~0xFF0000u, "every bit of player 1 in its byte (byte 2)");
            SessionFixture.End(session);
        }

        // A default menu with the option list of the three players.
        static GameObject MenuWithOptionList(string name)
        {
            GameObject menu = CabinetFixture.Variant(name);
            GameObject listObject = new GameObject(MenuScreen.OptionListName);
            listObject.transform.parent = menu.transform;
            ScrollListControl list = listObject.AddComponent<ScrollListControl>();
            GameObject[] items = new GameObject[3];
            for (int i = 0; i < 3; ++i)
            {
                items[i] = new GameObject("Player" + i);
                items[i].transform.parent = listObject.transform;
                items[i].AddComponent<UIListItemButton>();
            }
            list.sceneItems = items;
            return menu;
        }

        [CorvaTest]
        public static IEnumerator TheDefaultMenuSelectsTheStoredOptionAndIsRebuiltOnATurn()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            GameObject wide = CabinetFixture.Variant("Wide0", CabinetScene.WideLandscapeLayoutName, CabinetScene.PortraitLayoutName);
            RecordingOstrak session = MakeCabinetSession(Variants(wide), Variants(wide), new[] { "Classic" });
            MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
            GameObject landscapeBefore = registry.landscapeMenuPrefab, portraitBefore = registry.portraitMenuPrefab;
            registry.landscapeMenuPrefab = MenuWithOptionList("LandscapeOptions");
            registry.portraitMenuPrefab = MenuWithOptionList("PortraitOptions");
            PlayerPrefs.SetInt("Ostrak_Player", 7);
            yield return 3;
            MenuScreen menus = session.GetComponent<MenuScreen>();
            try
            {
                menus.OpenMenu(3, 7);
                Assert.Equal(0, menus.CurrentMenuKind(), "kind 7 opens the default menu");
                Assert.Equal("LandscapeOptions(Clone)", menus.currentMenu.name, "the landscape one");
                ScrollListControl list = menus.currentMenu.GetComponentsInChildren<ScrollListControl>(true)[0];
                Assert.Equal(3, list.Count, "the three players");
                Assert.True(list.SelectedItem != null && list.SelectedItem.gameObject.name == "Player2",
                            "a stored 7 is clamped to the last entry");
                Assert.True(menus.focusObject == list.SelectedItem.gameObject, "in focus");
                // The turn rebuilds the open menu for the new orientation, of the same kind.
                Native.SetScreenSize(640, 1136);
                Native.SetScreenOrientation(1);
                yield return 2;
                Assert.True(menus.HasOpenMenu(), "still open");
                Assert.Equal("PortraitOptions(Clone)", menus.currentMenu.name, "rebuilt for portrait");
                Assert.Equal(0, menus.CurrentMenuKind(), "the same kind");
                menus.CloseMenu();
                Assert.False(menus.HasOpenMenu(), "closed");
                Assert.True(menus.focusObject == null, "nothing in focus");
                // A turn with no menu open opens none.
                Native.SetScreenSize(1136, 640);
                Native.SetScreenOrientation(3);
                yield return 2;
                Assert.False(menus.HasOpenMenu(), "a turn opens no menu");
                menus.OpenMenu(3, 4);
                Assert.Equal(4, menus.CurrentMenuKind(), "kind 4 is recorded");
                Assert.Equal("Menu4", menus.currentMenu.name, "with an empty root until its builder comes");
                menus.CloseMenu();
            }
            finally
            {
                registry.landscapeMenuPrefab = landscapeBefore;
                registry.portraitMenuPrefab = portraitBefore;
                PlayerPrefs.DeleteKey("Ostrak_Player");
            }
            Done(session);
        }

        static void Type(string letters)
        {
            Native.PushSDLText(letters);
            Native.RouteSDLEvents();
        }

        [CorvaTest]
        public static IEnumerator TheCabinetControllerSetsTheColumnsOpensTheMenuAndInsertsACoin()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            GameObject wide = CabinetFixture.Variant("Wide0", CabinetScene.WideLandscapeLayoutName);
            RecordingOstrak session = MakeCabinetSession(Variants(wide), Variants(wide), new[] { "Classic" });
            iCadeBinding.SetActive(true);
            yield return 14;
            try
            {
                Assert.False(session.cabinetController.inputBlocked, "the cabinet's controller is live");
                int p = session.playerIndex;
                // The cabinet's letters (press "wdxayhujikol", release "eczqtrfnmpgv") -> the columns.
                string[] press = { "w", "d", "x", "a", "y", "h", "u", "j" };
                string[] release = { "e", "c", "z", "q", "t", "r", "f", "n" };
                int[] column = { 0, 1, 2, 3, 4, 4, 5, 5 };
                for (int k = 0; k < press.Length; ++k)
                {
                    Type(press[k]);
                    yield return 1;
                    session.controlBits = 0;
                    session.PollCabinetController();
                    Assert.Equal((int)session.inputBits[p, column[k]], session.controlBits, "input " + k + " -> column " + column[k]);
                    Type(release[k]);
                    yield return 1;
                }
                // H newly down: the menu; G newly down: the coin button's press.
                MenuScreen menus = session.GetComponent<MenuScreen>();
                Type("l");
                yield return 1;
                session.PollCabinetController();
                Assert.True(menus.HasOpenMenu() && session.paused, "H opened the pause menu");
                Type("v");
                yield return 1;
                session.OnCabinetMenuInput();
                Assert.False(session.paused, "resumed");
                yield return 12;
                Assert.True(session.firstCoinPending, "no coin yet");
                Type("o");
                yield return 1;
                session.controlBits = 0;
                session.PollCabinetController();
                Assert.Equal(1, session.controlBits & 1, "G put a coin in");
                Assert.False(session.firstCoinPending, "the first");
                yield return 1;
                session.controlBits = 0;
                session.PollCabinetController();
                Assert.Equal(0, session.controlBits & 1, "G held into the next frame is still one coin");
                Type("g");
            }
            finally
            {
                iCadeBinding.SetActive(false);
            }
            Done(session);
        }

        [CorvaTest]
        public static IEnumerator ASteeringLayoutSetsProgressiveSteeringAndGetsTheResultsThirdPart()
        {
            CabinetFixture.SetScreen(1136, 640, 3);
            GameObject plain = CabinetFixture.Variant("Plain", CabinetScene.WideLandscapeLayoutName);
            GameObject steering = CabinetFixture.Variant("Steering", CabinetScene.WideLandscapeLayoutName);
            // The wheel deep below the layout, where the search still finds it.
            GameObject holder = new GameObject("Holder");
            holder.transform.parent = steering.transform.Find(CabinetScene.WideLandscapeLayoutName);
            GameObject wheel = new GameObject("Wheel");
            wheel.transform.parent = holder.transform;
            wheel.AddComponent<SteeringWheel>();
            MenuPrefabRegistry registry = MenuPrefabRegistry.Instance;
            GameObject[] resultsBefore = registry.resultPrefabs;
            GameObject landscapeResult = CabinetFixture.Variant("LandscapeResult");
            foreach (string part in MenuPrefabRegistry.ResultPartNames)
                new GameObject(part).transform.parent = landscapeResult.transform;
            registry.resultPrefabs = new[] { landscapeResult, CabinetFixture.Variant("PortraitResult") };
            RecordingOstrak session = MakeCabinetSession(Variants(plain, steering), Variants(plain, steering), new[] { "Classic", "Wheel" });
            try
            {
                yield return 2;
                Assert.False(session.progressiveSteering, "no wheel or stick visual on the first variant");
                Assert.True(session.cabinet.transform.Find("ResultPartA") != null && session.cabinet.transform.Find("ResultPartB") != null,
                            "the result's two parts under the cabinet");
                Assert.True(session.cabinet.transform.Find("ResultPartC") == null, "not the third");
                session.SelectCabinetVariant(1);
                yield return 1;
                Assert.True(session.progressiveSteering, "a wheel below the layout");
                Assert.True(session.cabinet.transform.Find("ResultPartC") != null, "and the third part with it");
                Assert.True(GameObject.Find("LandscapeResult(Clone)") == null, "the rest of the result copy goes");
            }
            finally
            {
                registry.resultPrefabs = resultsBefore;
            }
            Done(session);
        }
    }
}
