// The panel tab button: tabs of one group over the panels of a navigator, started in a chosen
// order and tapped through SDL; in toggle mode with and without a navigator.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SpriteKitPanelsTests
{
    public static class TabButtonTests
    {
        static readonly Vector2[] kTabs = { new Vector2(60f, 40f), new Vector2(140f, 40f), new Vector2(220f, 40f) };

        [CorvaTest]
        public static IEnumerator TabsFollowTheStartOrderAndBringTheirPanelsIn() { return StartOrder(); }

        static IEnumerator StartOrder()
        {
            PanelScene scene = new PanelScene(PointerInputMode.TouchOnly);
            try
            {
                ProbeNavigator nav = scene.Navigator("Navigator");
                ProbePanel a = scene.Panel("A", 0, nav.transform, false), b = scene.Panel("B", 1, nav.transform, false), c = scene.Panel("C", 2, nav.transform, false);
                nav.initialPanel = a;
                yield return null;
                UIPanelTabButton ta = scene.Tab("Tab A", kTabs[0], a, 961, true);
                UIPanelTabButton tb = scene.Tab("Tab B", kTabs[1], b, 961, true);
                UIPanelTabButton tc = scene.Tab("Tab C", kTabs[2], c, 961, true);
                PanelScene.TakePlayed();
                // B, then A, then C: each selects itself and deselects those started before it.
                tb.Start();
                ta.Start();
                Assert.Equal("", PanelScene.TakePlayed(), "a tab deselected while its panel is not current leaves it");
                tc.Start();
                Assert.True(ta.panelNavigator == nav && tb.panelNavigator == nav && tc.panelNavigator == nav, "each found the navigator as its panel's container");
                Assert.True(tc.Value && !ta.Value && !tb.Value, "the last to start stays selected");
                Assert.Equal("A Exit Back", PanelScene.TakePlayed(), "deselecting A's tab dismisses A, the current panel");
                Assert.True(nav.CurrentPanel == null, "none current");
                Assert.True(tc.PanelShown, "C's tab counts its panel as shown without bringing it in");
                yield return null;

                yield return PanelScene.Tap(kTabs[1]);
                Assert.Equal("B Enter Forward", PanelScene.TakePlayed(), "tapping B's tab brings B in forward");
                Assert.True(tb.Value && !tc.Value, "and selects it");
                Assert.True(nav.CurrentPanel == b, "B current");
                yield return PanelScene.Tap(kTabs[1]);
                Assert.Equal("", PanelScene.TakePlayed(), "tapping the selected tab: B is current already");
                Assert.True(tb.Value, "and the tab stays selected");
                yield return PanelScene.Tap(kTabs[0]);
                // Selecting A's tab first deselects B's, which dismisses B, the current panel.
                Assert.Equal("B Exit Back, A Enter Forward", PanelScene.TakePlayed(), "A's tab: B dismissed, A brought in forward");
                Assert.Equal("A,-,B,-,A", nav.HistoryText(), "with a gap for each dismissal");
                Assert.True(ta.Value && !tb.Value, "A's tab selected");
            }
            finally { scene.Discard(); }
        }

        // Toggle mode: the first tap brings the panel in and selects the tab, the second sends the
        // panel out and leaves the tab unselected.
        static IEnumerator Toggle(bool withNavigator)
        {
            PanelScene scene = new PanelScene(PointerInputMode.TouchOnly);
            try
            {
                ProbeNavigator nav = withNavigator ? scene.Navigator("Navigator") : null;
                ProbePanel p = scene.Panel("P", 0, withNavigator ? nav.transform : null, false);
                yield return null;
                UIPanelTabButton tab = scene.Tab("Tab", kTabs[0], p, 962, false);
                tab.toggleMode = true;
                yield return null;
                string shown = withNavigator ? "with a navigator" : "without one";
                Assert.Equal(withNavigator ? "" : "P Exit Forward", PanelScene.TakePlayed(), shown + ": the start applies the unselected value");
                yield return PanelScene.Tap(kTabs[0]);
                Assert.Equal("P Enter Forward", PanelScene.TakePlayed(), shown + ": the first tap brings it in");
                Assert.True(tab.Value && tab.PanelShown, shown + ": selected");
                yield return PanelScene.Tap(kTabs[0]);
                Assert.Equal("P Exit Forward", PanelScene.TakePlayed(), shown + ": the second sends it out");
                Assert.False(tab.Value || tab.PanelShown, shown + ": unselected");
                if (withNavigator)
                    Assert.True(nav.CurrentPanel == null, "none current");
            }
            finally { scene.Discard(); }
        }

        [CorvaTest] public static IEnumerator AToggleTabWithANavigator() { return Toggle(true); }
        [CorvaTest] public static IEnumerator AToggleTabWithoutANavigator() { return Toggle(false); }
    }
}
