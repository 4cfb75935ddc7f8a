// The front end's text and icon lists, the loading indicator, the fade overlay, the sign sweep and
// the intro slide show inside the engine, frames stepped at 1/60 s: widths from the device and from
// two screen anchors, the dots' five steps, the empty lists, the overlay's clear colour, the
// curtain's alpha each frame from the smooth-step formula, the sweep put back when the home view
// is left.
using System.Collections;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;

namespace FrontEndTests
{
    public static class ListsAndVisualsTests
    {
        const string kTintedShader = @"Shader ""Tests/Tinted"" {
    Properties { _Color (""Tint"", Color) = (1, 1, 1, 1) _MainTex (""Base"", 2D) = ""white"" {} }
    SubShader { Pass { SetTexture [_MainTex] { constantColor [_Color] combine texture * constant } } }
}";

        static GameObject s_Camera;
        static TextAsset s_Font;

        // A font of the lower-case letters, the digits, space and the colour tags' characters, each
        // 8 x 12 in a 256 x 256 atlas, 9 apart.
        static TextAsset Font()
        {
            if (s_Font != null)
                return s_Font;
            string chars = "abcdefghijklmnopqrstuvwxyz0123456789 .,[]()#";
            System.Text.StringBuilder d = new System.Text.StringBuilder();
            d.Append("info face=\"List Face\" size=16 bold=0 italic=0 charset=\"\" unicode=1 stretchH=100 smooth=0 aa=1 padding=0,0,0,0 spacing=1,1\n");
            d.Append("common lineHeight=20 base=14 scaleW=256 scaleH=256 pages=1 packed=0\npage id=0 file=\"list.png\"\n");
            d.Append("chars count=" + chars.Length + "\n");
            for (int i = 0; i < chars.Length; ++i)
                d.Append("char id=" + (int)chars[i] + " x=" + (16 * (i % 16)) + " y=" + (16 * (i / 16)) +
                         " width=8 height=12 xoffset=0 yoffset=2 xadvance=9 page=0 chnl=15\n");
            s_Font = Native.MakeTextAsset(System.Text.Encoding.UTF8.GetBytes(d.ToString()));
            s_Font.name = "List Font";
            return s_Font;
        }

        // A sprite text with the list font, woken once its font is set.
        static SpriteText TextOn(GameObject holder)
        {
            bool active = holder.activeSelf;
            holder.SetActive(false);
            SpriteText text = holder.AddComponent<SpriteText>();
            text.fontAsset = Font();
            holder.SetActive(active);
            return text;
        }

        // An orthographic main camera looking along +z whose view is `width` units across an
        // upright 640 x 1136 screen.
        static Camera MainCamera(float width)
        {
            if (s_Camera == null)
            {
                s_Camera = new GameObject("Main Camera");
                s_Camera.AddComponent(typeof(Camera));
                s_Camera.tag = "MainCamera";
                s_Camera.transform.position = new Vector3(0f, 0f, -10f);
            }
            Camera camera = s_Camera.GetComponent<Camera>();
            camera.orthographic = true;
            camera.orthographicSize = width / 2f * 1136f / 640f;
            return camera;
        }

        static GameObject TextItemTemplate()
        {
            GameObject item = MenuFixture.Template("TextItem");
            item.AddComponent<UIListItemButton>();
            GameObject text = new GameObject("Text");
            text.transform.parent = item.transform;
            TextOn(text);
            return item;
        }

        static TextLine Line(string text, float size)
        {
            TextLine line = new TextLine();
            line.text = text;
            line.characterSize = size;
            line.colour = new Color(1f, 0.5f, 0f, 1f);
            return line;
        }

        static void AssertItems(ScrollListControl list, TextLine[] lines, float width, float factor, string when)
        {
            Assert.Equal(lines.Length, list.Count, when + ": one item a line");
            for (int i = 0; i < lines.Length; ++i)
            {
                SpriteText text = list.GetItem(i).gameObject.GetComponentInChildren<SpriteText>();
                Assert.Near(width, text.maxWidth, 0.01, when + ": line " + i + " wraps at the width");
                Assert.Near(lines[i].characterSize * factor, text.characterSize, 0.0001, when + ": line " + i + " size");
                Assert.Equal("[(1,0.5,0,1)" + lines[i].text + ScrollingTextList.LineSuffix, text.text, when + ": line " + i);
            }
        }

        [CorvaTest]
        public static IEnumerator AnUprightWideListIs575AndAfterATurnMeasured600ItIs338AtTwoThirds()
        {
            MenuFixture.Screen(1);
            MainCamera(900f);
            TextLine[] lines = { Line("first", 30f), Line("", 24f), Line("third", 12f) };
            GameObject panel = new GameObject("HelpPanel");
            GameObject listObject = new GameObject(ListWidthFromAnchors.ListChildName);
            listObject.transform.parent = panel.transform;
            ScrollListControl list = listObject.AddComponent<ScrollListControl>();
            list.touchScroll = false;
            list.viewableArea = new Vector2(100f, 400f);
            ScrollingTextList text = listObject.AddComponent<ScrollingTextList>();
            text.itemPrefab = TextItemTemplate();
            text.lines = lines;
            ListWidthFromAnchors anchors = panel.AddComponent<ListWidthFromAnchors>();
            yield return 1;
            Assert.True(anchors.list == list, "the named child's list");
            Assert.Equal(575f, list.viewableArea.x, "16:9 upright at the start");
            AssertItems(list, lines, 575f, 1f, "start");
            // The anchors at the screen's edges are 600 apart once the view is 600 across.
            MainCamera(600f);
            OrientationManager.Instance.SetOrientation(1);
            Assert.Near(600.0, Vector3.Distance(anchors.leftAnchor.transform.localPosition,
                                                anchors.rightAnchor.transform.localPosition), 0.01, "measured");
            Assert.Near(338.0, list.viewableArea.x, 0.01, "600 - 262");
            AssertItems(list, lines, 338f, 2f / 3f, "after the turn");
            Object.Destroy(panel);
            yield return 1;
        }

        [CorvaTest]
        public static void TheDeviceWidthAndTheSizeFactorTables()
        {
            GameObject holder = new GameObject("Widths");
            ScrollingTextList text = holder.AddComponent<ScrollingTextList>();
            // orientation, shape class, width
            float[][] widths =
            {
                new float[] { 3, 0, 750 }, new float[] { 4, 2, 750 }, new float[] { 1, 0, 675 }, new float[] { 1, 1, 750 },
                new float[] { 2, 2, 575 }, new float[] { 1, 7, 750 },
            };
            foreach (float[] w in widths)
                Assert.Equal(w[2], text.DeviceWidth((int)w[0], (int)w[1]), "orientation " + w[0] + " class " + w[1]);
            // orientation, shape class, factor
            float[][] factors =
            {
                new float[] { 3, 0, 1f }, new float[] { 4, 2, 1f }, new float[] { 1, 0, 2f / 3f }, new float[] { 2, 2, 2f / 3f },
                new float[] { 1, 1, 0.75f }, new float[] { 2, 9, 0.75f },
            };
            foreach (float[] f in factors)
                Assert.Near(f[2], ListWidthFromAnchors.SizeFactor((int)f[0], (int)f[1]), 1e-6,
                            "orientation " + f[0] + " class " + f[1]);
            Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static IEnumerator AnEmptyTextListIsEmptyAndAnEmptyIconListHoldsSixSpacers()
        {
            MenuFixture.Screen(3);
            GameObject textObject = new GameObject("EmptyText");
            ScrollListControl textList = textObject.AddComponent<ScrollListControl>();
            textList.touchScroll = false;
            ScrollingTextList text = textObject.AddComponent<ScrollingTextList>();
            text.itemPrefab = TextItemTemplate();
            GameObject iconObject = new GameObject("EmptyIcons");
            ScrollListControl iconList = iconObject.AddComponent<ScrollListControl>();
            iconList.touchScroll = false;
            IconRowList icons = iconObject.AddComponent<IconRowList>();
            GameObject spacer = MenuFixture.Template("IconSpacer");
            spacer.AddComponent<UIListItemButton>();
            icons.spacerPrefab = spacer;
            icons.rowPrefab = TextItemTemplate();
            yield return 1;
            Assert.Equal(750f, textList.viewableArea.x, "landscape width");
            Assert.Equal(0, textList.Count, "no lines, no items");
            Assert.Equal(6, iconList.Count, "three spacers at each end");
            Object.Destroy(textObject);
            Object.Destroy(iconObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator EachIconRowHasItsLabelTagAndIconBetweenTheSpacers()
        {
            GameObject iconObject = new GameObject("Icons");
            ScrollListControl list = iconObject.AddComponent<ScrollListControl>();
            list.touchScroll = false;
            IconRowList icons = iconObject.AddComponent<IconRowList>();
            GameObject spacer = MenuFixture.Template("IconSpacer");
            spacer.AddComponent<UIListItemButton>();
            icons.spacerPrefab = spacer;
            icons.rowPrefab = TextItemTemplate();
            IconRowEntry withIcon = new IconRowEntry();
            withIcon.label = "ostrak";
            withIcon.tag = 7;
            withIcon.icon = MenuFixture.Template("OstrakIcon");
            IconRowEntry without = new IconRowEntry();
            without.label = "kovix";
            without.tag = 9;
            icons.entries = new IconRowEntry[] { withIcon, without };
            yield return 1;
            Assert.Equal(8, list.Count, "two rows between six spacers");
            GameObject first = list.GetItem(3).gameObject, second = list.GetItem(4).gameObject;
            SpriteText firstLabel = first.transform.Find("Text").GetComponent<SpriteText>();
            Assert.True(firstLabel != null, "the row's label: " + first.name + " with " + first.transform.childCount);
            Assert.Equal("ostrak", firstLabel.text);
            IconRowTag firstTag = first.GetComponent<IconRowTag>();
            Assert.True(firstTag != null, "the row's tag");
            Assert.Equal(7, firstTag.tag);
            Transform icon = first.transform.Find("OstrakIcon(Clone)");
            Assert.True(icon != null, "the icon under the row");
            MenuTests.Close(new Vector3(-135f, 2.3f, -1f), icon.localPosition, "beside the label");
            Assert.Equal(9, second.GetComponent<IconRowTag>().tag);
            Assert.Equal(1, second.transform.childCount, "no icon, only the label");
            Assert.Equal(ListItemNavigation.SpacerName, list.GetItem(0).gameObject.name);
            Assert.Equal(ListItemNavigation.SpacerName, list.GetItem(7).gameObject.name);
            Object.Destroy(iconObject);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator TheLoadingLabelStepsEveryHalfSecondAndShowsNoDotsAgainAtTheSixthStep()
        {
            GameObject popup = new GameObject("LoadingLabel");
            SpriteText label = TextOn(popup);
            GameObject spinner = new GameObject(LoadingIndicator.SpinnerName);
            spinner.transform.parent = popup.transform;
            LoadingIndicator indicator = popup.AddComponent<LoadingIndicator>();
            List<string> seen = new List<string>();
            // 2.75 s at 1/60 s a frame: the steps at 0, 0.5, 1.0, 1.5, 2.0 and 2.5 s.
            for (int frame = 0; frame < 165; ++frame)
            {
                yield return 1;
                if (seen.Count == 0 || seen[seen.Count - 1] != label.text)
                    seen.Add(label.text);
            }
            string[] expected = { "loading", "loading.", "loading..", "loading...", "loading....", "loading" };
            Assert.Equal(string.Join("|", expected), string.Join("|", seen.ToArray()));
            // The spinner turned -60 degrees a second for the 165 frames: 2.75 s, -165 degrees.
            float z = spinner.transform.localEulerAngles.z;
            Assert.Near(360.0 - 165.0, z, 1.5, "turned about its forward axis");
            Assert.True(indicator.dotCount == 1, "the count after the sixth step");
            Object.Destroy(popup);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator NoOverlayBeforeOneExistsAndEveryColourButExactClearDraws()
        {
            Assert.True(ScreenFadeOverlay.Instance == null, "none yet");
            ScreenFadeOverlay.SetColor(new Color(1f, 0f, 0f, 1f));
            Assert.Equal(Color.clear, ScreenFadeOverlay.GetColor(), "clear without an overlay");
            GameObject holder = new GameObject("Overlay");
            ScreenFadeOverlay overlay = holder.AddComponent<ScreenFadeOverlay>();
            ScreenFadeOverlay second = holder.AddComponent<ScreenFadeOverlay>();
            yield return 1;
            Assert.True(ScreenFadeOverlay.Instance == overlay, "the first is the overlay");
            Assert.True(second == null, "a second removes its own component");
            Assert.True(holder != null, "and leaves the object");
            Assert.Equal(Color.clear, overlay.color, "clear at the start");
            Assert.True(overlay.texture != null && overlay.style != null, "its pixel and style");
            // A clear overlay stays out of the GUI passes, whose layout allocates every frame.
            Assert.True(!overlay.enabled, "clear: out of the GUI passes");
            Color faint = new Color(0f, 0f, 0f, 0.001f);
            ScreenFadeOverlay.SetColor(faint);
            Assert.Equal(faint, ScreenFadeOverlay.GetColor(), "stored");
            Assert.True(overlay.enabled, "a colour: in the GUI passes");
            ScreenFadeOverlay.SetColor(Color.clear);
            Assert.True(!overlay.enabled, "clear again: out of them");
            ScreenFadeOverlay.SetColor(faint);
            Assert.True(ScreenFadeOverlay.Draws(faint), "black at alpha 0.001 draws");
            Assert.True(!ScreenFadeOverlay.Draws(new Color(0f, 0f, 0f, 0f)), "exactly clear draws nothing");
            Assert.True(ScreenFadeOverlay.Draws(new Color(0.001f, 0f, 0f, 0f)), "a colour at alpha 0 draws");
            Object.Destroy(holder);
            yield return 1;
            Assert.True(ScreenFadeOverlay.Instance == null, "gone with its object");

            // Cleared before its start, the overlay still starts, and a later colour is kept.
            holder = new GameObject("Overlay");
            overlay = holder.AddComponent<ScreenFadeOverlay>();
            ScreenFadeOverlay.SetColor(Color.clear);
            yield return 1;
            Assert.True(overlay.texture != null && !overlay.enabled, "started, then out of the GUI passes");
            ScreenFadeOverlay.SetColor(faint);
            yield return 1;
            Assert.Equal(faint, ScreenFadeOverlay.GetColor(), "the colour after the start is kept");
            Assert.True(overlay.enabled, "and drawn");
            Object.Destroy(holder);
            yield return 1;
        }

        static GameObject Curtain()
        {
            GameObject curtain = new GameObject("Curtain");
            curtain.AddComponent("MeshRenderer");
            curtain.GetComponent<Renderer>().material = Native.MakeMaterial(kTintedShader);
            return curtain;
        }

        // The alphas a fade shows frame after frame: t from 0 by the frame time while below its
        // length, smooth-stepped.
        static List<float> FadeAlphas(float from, float to, float seconds)
        {
            List<float> alphas = new List<float>();
            for (float t = 0f; t < seconds; t += Time.deltaTime)
                alphas.Add(Mathf.SmoothStep(from, to, t / seconds));
            return alphas;
        }

        [CorvaTest]
        public static IEnumerator AShowWithoutSlidesFadesTheCurtainInAndOutFrameByFrameThenGoes()
        {
            yield return 1;
            GameObject curtain = Curtain();
            GameObject showObject = new GameObject("IntroShow");
            IntroSlideShow show = showObject.AddComponent<IntroSlideShow>();
            show.curtain = curtain;
            Material material = curtain.GetComponent<Renderer>().material;
            material.SetColor(IntroSlideShow.TintProperty, new Color(1f, 1f, 1f, 1f));
            List<Color> seen = new List<Color>();
            yield return 1;
            Assert.True(show.finished, "finished at its start without slides");
            for (int frame = 0; frame < 120 && showObject != null; ++frame)
            {
                seen.Add(material.GetColor(IntroSlideShow.TintProperty));
                yield return 1;
            }
            seen.Add(material.GetColor(IntroSlideShow.TintProperty));
            Assert.True(showObject == null, "the show is gone");
            // In: 0 to 1 over 0.5 s; then opaque and at once the first step of the way out, 1; out:
            // 1 to 0 over 1.0 s; then clear.
            List<float> expected = FadeAlphas(0f, 1f, 0.5f);
            List<float> fadeOut = FadeAlphas(1f, 0f, 1.0f);
            expected.AddRange(fadeOut);
            expected.Add(0f);
            // The first step, at t = 0, falls in the frame the show starts, before the test looks.
            expected.RemoveAt(0);
            // The show's object goes at the end of the frame that cleared the curtain: the clear
            // colour is seen once more, or twice, before the object is gone.
            while (seen.Count > 1 && seen[seen.Count - 1].a == 0f && seen[seen.Count - 2].a == 0f)
                seen.RemoveAt(seen.Count - 1);
            string shown = "";
            foreach (Color c in seen)
                shown += c.a.ToString("F4") + " ";
            string worked = "";
            foreach (float a in expected)
                worked += a.ToString("F4") + " ";
            Assert.Equal(expected.Count, seen.Count, "one colour a frame: " + shown + " against " + worked);
            for (int i = 0; i < expected.Count; ++i)
            {
                Assert.Near(expected[i], seen[i].a, 1e-5, "alpha of frame " + i);
                Assert.True(seen[i].r == 0f && seen[i].g == 0f && seen[i].b == 0f, "black at frame " + i);
            }
            Object.Destroy(curtain);
        }

        [CorvaTest]
        public static IEnumerator SlidesFollowOneAnotherAndAShowWithoutACurtainGoesAfterTheLast()
        {
            GameObject showObject = new GameObject("IntroShow");
            IntroSlideShow show = showObject.AddComponent<IntroSlideShow>();
            show.slides = new GameObject[] { MenuFixture.Template("SlideOne"), MenuFixture.Template("SlideTwo") };
            show.slideSeconds = 0.25f;
            yield return 1;
            Assert.True(show.currentSlide != null && show.currentSlide.name == "SlideOne(Clone)", "the first slide");
            Assert.Equal(1, show.nextIndex);
            GameObject first = show.currentSlide;
            yield return 16;
            Assert.True(first == null, "the first goes when the second comes");
            Assert.True(show.currentSlide.name == "SlideTwo(Clone)", "the second slide");
            GameObject second = show.currentSlide;
            yield return 16;
            Assert.True(showObject == null, "no curtain: the show goes after the last slide");
            Assert.True(second != null, "leaving the last slide as it is");
            Object.Destroy(second);
        }

        // The intro's tap: value event 56, then the next slide at once (long before its 10 s are up);
        // without a show only the event.
        [CorvaTest]
        public static IEnumerator NextIntroSlideReportsItsEventAndMovesTheShowOnAtOnce()
        {
            GameObject button = new GameObject("IntroTap");
            FrontEndActions actions = button.AddComponent<FrontEndActions>();
            ArcadeTests.AnalyticsRecorder analytics = ArcadeTests.AnalyticsRecorder.Install();
            try
            {
                actions.NextIntroSlide();
                Assert.Equal("LogEvent " + (AnalyticsEventId)56 + " untimed", string.Join(" | ", analytics.lines.ToArray()),
                             "no show: the event only");
                analytics.lines.Clear();
                GameObject showObject = new GameObject("IntroShow");
                IntroSlideShow show = showObject.AddComponent<IntroSlideShow>();
                show.slides = new GameObject[] { MenuFixture.Template("TapOne"), MenuFixture.Template("TapTwo"), MenuFixture.Template("TapThree") };
                show.slideSeconds = 10f;
                yield return 1;
                Assert.True(show.currentSlide != null && show.currentSlide.name == "TapOne(Clone)", "the first slide");
                button.SendMessage("NextIntroSlide");
                Assert.Equal("LogEvent " + (AnalyticsEventId)56 + " untimed", string.Join(" | ", analytics.lines.ToArray()));
                Assert.True(show.currentSlide != null && show.currentSlide.name == "TapTwo(Clone)", "the second slide at once");
                Assert.Equal(2, show.nextIndex);
                yield return 1;
                Assert.True(GameObject.Find("TapOne(Clone)") == null, "the first gone");
                Object.Destroy(show.currentSlide);
                Object.Destroy(showObject);
            }
            finally
            {
                EventTracker.Sink = null;
                Object.Destroy(button);
            }
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator TheSweepRunsAcrossAfterItsDelayAndLeavingTheHomeViewPutsItBack()
        {
            GameObject sign = Curtain();
            TextureSweep sweep = sign.AddComponent<TextureSweep>();
            sweep.delay = 0.1f;
            sweep.duration = 0.5f;
            yield return 1;
            sweep.StartCoroutine(sweep.Sweep());
            Assert.Equal(Color.clear, sweep.tint, "hidden during the delay");
            Assert.Equal(Vector2.zero, sweep.offset, "from the start of the texture");
            yield return 10;
            Assert.Equal(1f, sweep.tint.a, "shown after the delay");
            List<float> offsets = new List<float>();
            for (int i = 0; i < 5; ++i)
            {
                offsets.Add(sweep.offset.x);
                yield return 1;
            }
            for (int i = 1; i < offsets.Count; ++i)
                Assert.Near(2.0 * (1.0 / 60.0) / 0.5, offsets[i] - offsets[i - 1], 1e-4, "2 x t / duration - 0.5, frame " + i);
            Assert.True(offsets[0] > -0.5f && offsets[4] < 1.5f, "within the sweep");
            // No scene controller: not the home view.
            sweep.OnStateChanged();
            Assert.Equal(new Vector2(-0.5f, 0f), sweep.offset, "put back");
            yield return 5;
            Assert.Equal(new Vector2(-0.5f, 0f), sweep.offset, "and stopped");
            Assert.Near(-0.5, TextureSweep.OffsetAt(0f, 1f), 1e-6);
            Assert.Near(1.5, TextureSweep.OffsetAt(1f, 1f), 1e-6);
            Object.Destroy(sign);
            yield return 1;
        }

        [CorvaTest]
        public static IEnumerator AMissingSlideAndACurtainWithoutARendererAreSkipped()
        {
            GameObject curtain = new GameObject("BareCurtain");
            GameObject showObject = new GameObject("IntroShow");
            IntroSlideShow show = showObject.AddComponent<IntroSlideShow>();
            show.slides = new GameObject[] { null, MenuFixture.Template("SlideAfterGap") };
            show.curtain = curtain;
            show.slideSeconds = 0.1f;
            show.fadeInSeconds = 0.05f;
            show.fadeOutSeconds = 0.05f;
            yield return 1;
            Assert.True(show.currentSlide == null && show.nextIndex == 1, "the missing slide shows nothing");
            yield return 8;
            Assert.True(show.currentSlide != null && show.currentSlide.name == "SlideAfterGap(Clone)", "the next one shows");
            yield return 20;
            Assert.True(showObject == null, "the show ends with its bare curtain");
            Object.Destroy(curtain);
        }
    }
}
