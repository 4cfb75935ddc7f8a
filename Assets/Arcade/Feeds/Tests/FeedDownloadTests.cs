// The cache against the real test server: the sample feeds applied in full, one request per picture
// address, failed downloads that deliver and write nothing, cached files read through their file
// address, what a second start-up and a reload fetch again, a reload during a held download, the
// offline case, the size limits and the error picture loaded again after an offline start.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;
using ArcadeTests;
using VantrelTests;

namespace FeedTests
{
    public static class FeedDownloadTests
    {
        static readonly Color kRed = new Color(200 / 255f, 40 / 255f, 90 / 255f, 1f);
        static readonly Color kGreen = new Color(20 / 255f, 180 / 255f, 60 / 255f, 1f);
        static readonly Color kBlue = new Color(30 / 255f, 70 / 255f, 220 / 255f, 1f);

        public static bool Logged(LogWatch log, string text)
        {
            return log.Lines.Exists(line => line.Contains(text));
        }

        static string Sample(string name)
        {
            string source = Environment.GetEnvironmentVariable("CORVA_SOURCE_DIR");
            Assert.True(!string.IsNullOrEmpty(source), "CORVA_SOURCE_DIR names the sources");
            return File.ReadAllText(Path.Combine(source, "Assets/Arcade/Feeds/Tests/" + name));
        }

        static LinkObject Poster(string name, Material material)
        {
            GameObject poster = FeedFixture.Make(name);
            poster.AddComponent<MeshRenderer>().sharedMaterial = material;
            return poster.AddComponent<LinkObject>();
        }

        static PictureDisplay Display(string name, Texture fallback)
        {
            GameObject screen = FeedFixture.Make(name);
            screen.AddComponent<MeshRenderer>().sharedMaterial = Native.MakeMaterial(DisplayAndPosterTests.kPictureShader);
            PictureDisplay display = screen.AddComponent<PictureDisplay>();
            display.defaultPicture = fallback;
            return display;
        }

        static void SceneData()
        {
            GameObject sceneObject = FeedFixture.Make("SceneController");
            ArcadeSceneController scene = sceneObject.AddComponent<ArcadeSceneController>();
            scene.enabled = false;
            ArcadeSceneController.Instance = scene;
            scene.linkMaterialTemplate = Native.MakeMaterial(DisplayAndPosterTests.kPictureShader);
        }

        static string[] Files(string folder)
        {
            if (!Directory.Exists(folder))
                return new string[0];
            string[] names = Directory.GetFileSystemEntries(folder);
            for (int i = 0; i < names.Length; i++)
                names[i] = Path.GetFileName(names[i]);
            Array.Sort(names, StringComparer.Ordinal);
            return names;
        }

        [CorvaTest]
        public static IEnumerator TheSampleFeedsApplyInFull()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            RecordingFrontEnd frontEnd = RecordingFrontEnd.Install();
            SceneData();
            string server = FeedFixture.Server();
            string left = FeedFixture.Unique("left") + ".png";
            string first = FeedFixture.Unique("first") + ".png";
            string second = FeedFixture.Unique("second") + ".png";
            string portrait = FeedFixture.Unique("portrait") + ".png";
            string landscape = FeedFixture.Unique("landscape") + ".png";
            FeedFixture.Serve(left, FeedFixture.Png(8, 4, kRed));
            FeedFixture.Serve(first, FeedFixture.Png(4, 4, kGreen));
            FeedFixture.Serve(second, FeedFixture.Png(4, 4, kBlue));
            FeedFixture.Serve(portrait, FeedFixture.Png(3, 6, kGreen));
            FeedFixture.Serve(landscape, FeedFixture.Png(6, 3, kBlue));
            string movie = FeedFixture.Unique("movie") + ".mp4";
            string scene = Sample("SampleSceneFeed.xml").Replace("{server}", server).Replace("{left}", left)
                .Replace("{first}", first).Replace("{second}", second).Replace("{movie}", movie);
            string app = Sample("SampleAppFeed.xml").Replace("{server}", server).Replace("{portrait}", portrait)
                .Replace("{landscape}", landscape);
            TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(FeedFixture.Unique("scene") + ".xml", scene);
            TextureFileCache.AppFeedAddress = FeedFixture.ServeText(FeedFixture.Unique("app") + ".xml", app);
            Material shared = Native.MakeMaterial(DisplayAndPosterTests.kPictureShader);
            LinkObject posterLeft = Poster("PosterLeft", shared);
            LinkObject posterRight = Poster("PosterRight", shared);
            LinkObject posterPlain = Poster("PosterPlain", shared);
            Texture2D fallback = new Texture2D(2, 2);
            PictureDisplay lobby = Display("MovieScreen", fallback);
            yield return null;
            int mark = FeedFixture.ServerPaths().Count;
            string[] texts = { "Kovix_text4", "Kovix_text5", "Plenzo_text4", "Plenzo_text5", "ArcadeRoom_text4", "ArcadeRoom_text5",
                               "feedText_newsTitle", "feedText_newsBody", "feedText_newsButton" };
            string kovix4 = GameUtils.gameTable[0].text4;
            try
            {
                LogWatch log = new LogWatch();
                cache.StartLoading();
                foreach (object step in FeedFixture.Until(() => posterLeft.texture != null && lobby.pictures != null && lobby.pictures.Length == 2
                    && lobby.pictures[1] != fallback && File.Exists(TextureFileCache.PromotionPicturePath(landscape)), "pictures in place")) yield return step;
                foreach (object step in FeedFixture.Settle()) yield return step;

                Assert.True(posterLeft.texture == posterRight.texture, "two entries, one address: the same picture");
                // Each delivery makes the poster's material: their order shows in the instance numbers,
                // whichever way the engine counts them.
                int firstMade = new Material(shared).GetInstanceID(), thenMade = new Material(shared).GetInstanceID();
                Assert.Equal(thenMade > firstMade, posterRight.material.GetInstanceID() > posterLeft.material.GetInstanceID(),
                    "delivered in entry order");
                Assert.Equal(FeedFixture.Texel(kRed), FeedFixture.FirstTexel(posterLeft.texture), "the served colours");
                Assert.Equal("https://www.example.org/left", posterLeft.link);
                Assert.Equal("https://www.example.org/right", posterRight.link);
                Assert.Equal("https://www.example.org/plain", posterPlain.link, "an entry without a picture still sets the link");
                Assert.True(posterPlain.texture == null && !posterPlain.hasOwnMaterial, "and gets no picture");
                List<string> paths = FeedFixture.ServerPaths();
                Assert.Equal(1, FeedFixture.CountPath(paths, mark, "/files/" + left), "one request for the shared address");

                Assert.Equal(2, lobby.settings.addresses.Length);
                Assert.Equal(server + "/files/" + first, lobby.settings.addresses[0]);
                string movies = server + "/files/" + movie + "|https://www.example.org/movies/two.mp4";
                Assert.Equal(movies, string.Join("|", lobby.settings.links));
                Assert.Equal(2.5f, lobby.settings.rate);
                Assert.Equal(1, frontEnd.Count("SetMovieLinks MovieScreen " + movies));
                Assert.Equal(FeedFixture.Texel(kGreen), FeedFixture.FirstTexel(lobby.pictures[0]), "display picture 0");
                Assert.Equal(FeedFixture.Texel(kBlue), FeedFixture.FirstTexel(lobby.pictures[1]), "display picture 1");
                Assert.Equal("Welcome back to the arcade", GameUtils.GetPrefString(), "the stored text");
                string[] sceneFiles = { first, left, second };
                Array.Sort(sceneFiles, StringComparer.Ordinal);
                Assert.Equal(string.Join(",", sceneFiles), string.Join(",", Files(TextureFileCache.ScenePicturePath(""))), "the scene folder");
                Assert.Equal(new FileInfo(Path.Combine(Native.TestHttpFilesFolder(), left)).Length,
                    new FileInfo(TextureFileCache.ScenePicturePath(left)).Length, "the bytes as received");

                List<NewsFeedDef> items = AppFlags.Promotions;
                Assert.Equal(2, items.Count, "spring and summer; no landscape, not added");
                Assert.Equal("spring", items[0].key);
                Assert.Equal(PromotionEligibility.Repeat, items[0].eligibility[0]);
                Assert.Equal(PromotionEligibility.Never, items[0].eligibility[1]);
                Assert.Equal(PromotionEligibility.Once, items[0].eligibility[2]);
                Assert.Equal("https://www.example.org/spring", items[0].link);
                Assert.Equal(server + "/files/summer-p.png", items[1].portraitImage);
                Assert.Equal(server + "/files/summer-p.png", items[1].portraitImageAlt);
                Assert.Equal(PromotionEligibility.Once, items[1].eligibility[0], "sometimes names no member");
                Assert.Equal("", items[1].link);
                Assert.True(Logged(log, FeedNames.UnknownEligibilityPrefix + "occasion0=sometimes"));
                Assert.Equal(3, AppFlags.GetFeedVersion());
                Assert.Equal(2, AppFlags.PromotionStatsList.Count);
                Assert.True(frontEnd.notificationSwitches[0] && !frontEnd.notificationSwitches[1] && frontEnd.notificationSwitches[2]);
                Assert.Equal("Kovix is back", PlayerPrefs.GetString("Kovix_text4", null));
                Assert.Equal("Free today", PlayerPrefs.GetString("Kovix_text5", null));
                Assert.Equal("Race the clock", PlayerPrefs.GetString("Plenzo_text4", null));
                Assert.Equal(null, PlayerPrefs.GetString("Plenzo_text5", null));
                Assert.Equal("The room\\ntonight", PlayerPrefs.GetString("ArcadeRoom_text4", null));
                Assert.Equal("The room\ntonight", GameUtils.extraText4, "taken into the texts, its line break made real");
                Assert.Equal("Fresh news", PlayerPrefs.GetString("feedText_newsTitle", null));
                Assert.Equal(null, PlayerPrefs.GetString("feedText_newsBody", null));
                Assert.Equal("Read it", PlayerPrefs.GetString("feedText_newsButton", null));
                string[] promotionFiles = { landscape, portrait };
                Array.Sort(promotionFiles, StringComparer.Ordinal);
                Assert.Equal(string.Join(",", promotionFiles), string.Join(",", Files(TextureFileCache.PromotionPicturePath(""))),
                    "spring's pictures preloaded; summer's are not served");
                Assert.True(Logged(log, FeedNames.ErrorSeparator + server + "/files/summer-p.png"),
                    "the missing ones are logged with their address");
            }
            finally
            {
                foreach (string key in texts)
                    PlayerPrefs.DeleteKey(key);
                GameUtils.gameTable[0].text4 = kovix4;
                GameUtils.DeletePref();
            }
        }

        static string SceneFeed(params string[] posters)
        {
            string text = "<corvaFeed><posters>";
            for (int i = 0; i + 1 < posters.Length; i += 2)
                text += "<" + posters[i] + "><picture>" + posters[i + 1] + "</picture><link>https://www.example.org/" + i + "</link></" + posters[i] + ">";
            return text + "</posters><displays><EmptyScreen></EmptyScreen><BadScreen><picture>" + FeedFixture.Server()
                + "/failing</picture><rate>abc</rate></BadScreen></displays><storedText>x</storedText></corvaFeed>";
        }

        [CorvaTest]
        public static IEnumerator FailedDownloadsDeliverAndWriteNothing()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            SceneData();
            string server = FeedFixture.Server();
            string html = FeedFixture.ServeText(FeedFixture.Unique("page") + ".png", "<html><body>Not here</body></html>");
            string notFound = server + "/missing?" + FeedFixture.Unique("n");
            string failing = server + "/failing?" + FeedFixture.Unique("f");
            string refused = "http://127.0.0.1:1/refused.png";
            TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(FeedFixture.Unique("scene") + ".xml",
                SceneFeed("P404", notFound, "P500", failing, "PRefused", refused, "PHtml", html));
            string[] names = { "P404", "P500", "PRefused", "PHtml" };
            List<LinkObject> posters = new List<LinkObject>();
            foreach (string name in names)
                posters.Add(Poster(name, Native.MakeMaterial(DisplayAndPosterTests.kPictureShader)));
            Texture2D fallback = new Texture2D(2, 2);
            PictureDisplay empty = Display("EmptyScreen", fallback);
            PictureDisplay bad = Display("BadScreen", fallback);
            yield return null;
            int mark = FeedFixture.ServerPaths().Count;
            LogWatch log = new LogWatch();
            cache.StartLoading();
            foreach (object step in FeedFixture.Until(() => Logged(log, FeedNames.ErrorPicturePrefix + html), "the last poster's download")) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            Assert.True(Logged(log, FeedNames.ErrorSeparator + notFound) && Logged(log, "404"), "404: error text, separator, address");
            Assert.True(Logged(log, FeedNames.ErrorSeparator + failing) && Logged(log, "500"), "500");
            Assert.True(Logged(log, FeedNames.ErrorSeparator + refused), "a refused connection");
            Assert.True(Logged(log, FeedNames.ErrorPicturePrefix + html), "HTML is no picture: prefix and address");
            foreach (LinkObject poster in posters)
                Assert.True(poster.texture == null && !poster.hasOwnMaterial, poster.name + ": nothing delivered");
            Assert.Equal(0, Files(TextureFileCache.ScenePicturePath("")).Length, "nothing written");
            Assert.Equal(0, empty.pictures.Length, "a display without pictures");
            Assert.Equal(0f, bad.rate, "a rate that does not parse is 0");
            Assert.True(bad.pictures[0] == fallback, "the failed display picture keeps the default");
            List<string> paths = FeedFixture.ServerPaths();
            int feedAndPictures = paths.Count - mark;
            Assert.Equal(1, FeedFixture.CountPath(paths, mark, "/failing"), "the display's one request, none for the empty one");
            Assert.True(feedAndPictures <= 6, "the feeds, three posters and one display picture: " + string.Join(" ", paths.GetRange(mark, feedAndPictures).ToArray()));
        }

        [CorvaTest]
        public static IEnumerator CachedFilesAreReadLocallyAndReloadsFetchAsThePartSays()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            SceneData();
            string picture = FeedFixture.Unique("cached") + ".png";
            string address = FeedFixture.Serve(picture, FeedFixture.Png(4, 4, kGreen));
            string promo = FeedFixture.Unique("promo") + ".png";
            string promoAddress = FeedFixture.Serve(promo, FeedFixture.Png(6, 3, kBlue));
            string sceneName = FeedFixture.Unique("scene") + ".xml";
            string appName = FeedFixture.Unique("app") + ".xml";
            TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(sceneName, SceneFeed("PCached", address));
            string appFeed = "<corvaFeed><promotions version=\"5\"><promotion key=\"p\" portrait=\"" + promoAddress
                + "\" landscape=\"" + promoAddress + "\"/></promotions></corvaFeed>";
            TextureFileCache.AppFeedAddress = FeedFixture.ServeText(appName, appFeed);
            LinkObject poster = Poster("PCached", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            yield return null;
            string cachePath = TextureFileCache.ScenePicturePath(picture);
            string path = "/files/" + picture;
            string promoPath = "/files/" + promo;
            int mark = FeedFixture.ServerPaths().Count;

            cache.StartLoading();
            foreach (object step in FeedFixture.Until(() => poster.texture != null && File.Exists(TextureFileCache.PromotionPicturePath(promo)), "the first run")) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            Assert.Equal(1, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, path), "once");
            Assert.Equal(1, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, promoPath), "the promotion picture once for both sides");
            DateTime written = File.GetLastWriteTimeUtc(cachePath);
            File.SetLastWriteTimeUtc(cachePath, written.AddHours(-1));
            written = File.GetLastWriteTimeUtc(cachePath);
            Texture firstPicture = poster.texture;

            // A changed scene feed keeps the folder: the picture is read from its file, not written again.
            FeedFixture.ServeText(sceneName, SceneFeed("PCached", address) + " ");
            cache.Reload();
            foreach (object step in FeedFixture.Until(() => poster.texture != firstPicture, "the reload's delivery")) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            Assert.Equal(1, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, path), "no second request");
            Assert.Equal(written, File.GetLastWriteTimeUtc(cachePath), "not written again");
            Assert.Equal(FeedFixture.Texel(kGreen), FeedFixture.FirstTexel(poster.texture), "the cached picture");
            Assert.True(firstPicture == null, "the cache's earlier picture of the address is destroyed");

            // The same feed again: the scene folder is emptied and the picture fetched anew.
            Texture secondPicture = poster.texture;
            cache.Reload();
            foreach (object step in FeedFixture.Until(() => poster.texture != secondPicture, "the unchanged reload's delivery")) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            Assert.Equal(2, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, path), "fetched again");
            Assert.Equal(0, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, promoPath) - 1, "the promotion stays cached");
            Assert.Equal(1, AppFlags.Promotions.Count);

            // A second start-up: the scene pictures again, the promotion pictures not.
            TextureFileCache again = FeedFixture.Make("FeedsAgain").AddComponent<TextureFileCache>();
            Texture thirdPicture = poster.texture;
            again.StartLoading();
            foreach (object step in FeedFixture.Until(() => poster.texture != thirdPicture, "the second run's delivery")) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            Assert.Equal(3, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, path), "the scene picture once a run");
            Assert.Equal(1, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, promoPath), "no promotion picture");

            // A changed app feed without promotions clears them; the promotion is kept otherwise.
            FeedFixture.ServeText(appName, "<corvaFeed><configuration/></corvaFeed>");
            again.Reload();
            foreach (object step in FeedFixture.Until(() => AppFlags.Promotions.Count == 0, "the changed app feed")) yield return step;
            bool called = false;
            NewsFeedDef item = new NewsFeedDef();
            item.key = "p";
            item.portraitImage = item.portraitImageAlt = item.landscapeImage = item.landscapeImageAlt = promoAddress;
            item.portraitCacheName = item.landscapeCacheName = TextureFileCache.PromotionPicturePath(promo);
            item.portraitCachePath = item.landscapeCachePath = TextureFileCache.LocalAddress(item.portraitCacheName);
            Texture2D gotPortrait = null, gotLandscape = null;
            again.LoadPromotionPictures(item, NewsFeedPhase.ArcadeEntry, (p, l, i, o) => { called = true; gotPortrait = p; gotLandscape = l; });
            foreach (object step in FeedFixture.Until(() => called, "the promotion pictures")) yield return step;
            Assert.Equal(FeedFixture.Texel(kBlue), FeedFixture.FirstTexel(gotPortrait), "read from the cache");
            Assert.True(gotLandscape != null && gotLandscape != gotPortrait, "two pictures");
            Assert.Equal(1, FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, promoPath), "through the file address");
        }

        [CorvaTest]
        public static IEnumerator OfflineBothFeedsAreNoneAndPromotionsCallBackAtOnce()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            Native.SetTestReachability(0);
            try
            {
                TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(FeedFixture.Unique("scene") + ".xml", "<corvaFeed/>");
                int mark = FeedFixture.ServerPaths().Count;
                LogWatch log = new LogWatch();
                cache.StartLoading();
                foreach (object step in FeedFixture.Until(() => log.Lines.FindAll(l => l.Contains(FeedNames.NoFeedText)).Count == 2, "both applies")) yield return step;
                Assert.True(cache.sceneFeedText == null && cache.appFeedText == null, "both none");
                Assert.True(cache.errorPicture != null, "the reference is a local file");
                Assert.Equal(mark, FeedFixture.ServerPaths().Count, "nothing asked of the network");

                string cached = TextureFileCache.PromotionPicturePath("offline.png");
                Directory.CreateDirectory(TextureFileCache.PromotionPicturePath(""));
                File.WriteAllBytes(cached, FeedFixture.Png(2, 2, kRed));
                NewsFeedDef item = new NewsFeedDef();
                item.key = "off";
                item.portraitCacheName = item.landscapeCacheName = cached;
                item.portraitCachePath = item.landscapeCachePath = TextureFileCache.LocalAddress(cached);
                int calls = 0;
                bool bothAbsent = false;
                cache.LoadPromotionPictures(item, NewsFeedPhase.ResumeElsewhere, (p, l, i, o) =>
                {
                    calls++;
                    bothAbsent = p == null && l == null && i == item && o == NewsFeedPhase.ResumeElsewhere;
                });
                Assert.Equal(1, calls, "at once");
                Assert.True(bothAbsent, "with two absent pictures, though both are cached");

                // Online, an item that names no pictures and has none cached asks for nothing.
                Native.SetTestReachability(2);
                NewsFeedDef bare = new NewsFeedDef();
                bare.key = "bare";
                bare.portraitCacheName = bare.landscapeCacheName = TextureFileCache.PromotionPicturePath("bare.png");
                bool bareCalled = false, bareAbsent = false;
                cache.LoadPromotionPictures(bare, NewsFeedPhase.ArcadeEntry, (p, l, i, o) => { bareCalled = true; bareAbsent = p == null && l == null; });
                foreach (object step in FeedFixture.Until(() => bareCalled, "the bare item's callback")) yield return step;
                Assert.True(bareAbsent, "two absent pictures");
            }
            finally
            {
                Native.SetTestReachability(2);
            }
        }

        [CorvaTest]
        public static IEnumerator TheSizeLimitsRefuseAndWriteNothing()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            SceneData();
            string wide = FeedFixture.Serve(FeedFixture.Unique("wide") + ".png", FeedFixture.Png(FeedNames.MaxPictureSide + 1, 1, kRed));
            string edge = FeedFixture.Serve(FeedFixture.Unique("edge") + ".png", FeedFixture.Png(FeedNames.MaxPictureSide, 1, kRed));
            byte[] huge = new byte[FeedNames.MaxPictureBytes + 1];
            byte[] png = FeedFixture.Png(2, 2, kRed);
            Array.Copy(png, huge, png.Length);
            string hugeName = FeedFixture.Unique("huge") + ".png";
            string big = FeedFixture.Serve(hugeName, huge);
            huge = null;
            TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(FeedFixture.Unique("scene") + ".xml",
                SceneFeed("PWide", wide, "PHuge", big, "PEdge", edge));
            LinkObject pWide = Poster("PWide", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            LinkObject pHuge = Poster("PHuge", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            LinkObject pEdge = Poster("PEdge", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            string longFeed = FeedFixture.ServeText(FeedFixture.Unique("long") + ".xml", "<corvaFeed>" + new string(' ', FeedNames.MaxFeedBytes) + "</corvaFeed>");
            TextureFileCache.AppFeedAddress = longFeed;
            yield return null;
            LogWatch log = new LogWatch();
            try
            {
                cache.StartLoading();
                foreach (object step in FeedFixture.Until(() => pEdge.texture != null, "the last picture")) yield return step;
                foreach (object step in FeedFixture.Settle()) yield return step;
                Assert.True(Logged(log, FeedNames.TooLargePrefix + wide), "wider than 4096 pixels");
                Assert.True(Logged(log, FeedNames.TooLargePrefix + big), "above 16 MiB");
                Assert.True(Logged(log, FeedNames.TooLargePrefix + longFeed), "a feed above 1 MiB");
                Assert.True(cache.appFeedText == null, "refused");
                Assert.True(pWide.texture == null && pHuge.texture == null, "nothing delivered");
                string[] files = Files(TextureFileCache.ScenePicturePath(""));
                Assert.Equal(1, files.Length, "only the picture of 4096 pixels is written: " + string.Join(",", files));
            }
            finally
            {
                File.Delete(Path.Combine(Native.TestHttpFilesFolder(), hugeName));
            }
        }

        // A JPEG of 16 x 16 pixels whose frame header claims width x height: a few hundred bytes
        // that the decoder would take for a picture of that size, cut short.
        static byte[] ClaimingJpeg(int width, int height)
        {
            byte[] jpeg = Native.EncodeTestJPEG(new byte[16 * 16 * 3], 16, 16, 90);
            Assert.True(jpeg != null, "the test JPEG is written");
            for (int i = 2; i + 9 < jpeg.Length; i += 2 + (jpeg[i + 2] << 8 | jpeg[i + 3]))
            {
                if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC0)
                {
                    jpeg[i + 5] = (byte)(height >> 8);
                    jpeg[i + 6] = (byte)height;
                    jpeg[i + 7] = (byte)(width >> 8);
                    jpeg[i + 8] = (byte)width;
                    return jpeg;
                }
            }
            Assert.True(false, "the test JPEG has a baseline frame header");
            return null;
        }

        [CorvaTest]
        public static void PictureHeadersGiveTheClaimedSize()
        {
            byte[] png = FeedFixture.Png(5, 3, kRed);
            byte[] jpeg = ClaimingJpeg(9000, 7000);
            byte[] cutJpeg = new byte[40];
            Array.Copy(jpeg, cutJpeg, cutJpeg.Length);
            long width, height;
            Assert.True(PictureHeader.TryReadSize(png, out width, out height) && width == 5 && height == 3, "a PNG");
            Assert.True(PictureHeader.TryReadSize(jpeg, out width, out height) && width == 9000 && height == 7000, "a JPEG");
            Assert.False(PictureHeader.TryReadSize(cutJpeg, out width, out height), "a JPEG cut before its frame header");
            Assert.False(PictureHeader.TryReadSize(new byte[] { 0x89, 0x50, 0x4E }, out width, out height), "a cut signature");
            Assert.False(PictureHeader.TryReadSize(System.Text.Encoding.ASCII.GetBytes("<html></html>"), out width, out height), "no picture");
            Assert.False(PictureHeader.TryReadSize(null, out width, out height), "no bytes");
        }

        // A picture within the byte limit whose header claims more than 4096 pixels a side (9000 x
        // 9000, which the engine's decoder would allocate as a 243 MB texture) is refused from its
        // header: the process's peak memory stays far below the claim.
        [CorvaTest]
        public static IEnumerator APicturesHeaderIsReadBeforeItsPixels()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            SceneData();
            string claiming = FeedFixture.Serve(FeedFixture.Unique("claiming") + ".jpg", ClaimingJpeg(9000, 9000));
            string edge = FeedFixture.Serve(FeedFixture.Unique("edge") + ".png", FeedFixture.Png(2, 2, kRed));
            TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(FeedFixture.Unique("scene") + ".xml",
                SceneFeed("PClaim", claiming, "PEdge", edge));
            TextureFileCache.AppFeedAddress = FeedFixture.Server() + "/missing";
            LinkObject pClaim = Poster("PClaim", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            LinkObject pEdge = Poster("PEdge", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            yield return null;
            LogWatch log = new LogWatch();
            long before = PeakMemory.Reset();
            cache.StartLoading();
            foreach (object step in FeedFixture.Until(() => pEdge.texture != null, "the last picture")) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            long grown = PeakMemory.Peak() - before;
            Assert.True(Logged(log, FeedNames.TooLargePrefix + claiming), "refused as too large");
            Assert.True(pClaim.texture == null, "nothing delivered");
            Assert.True(grown < 64L << 20, "the peak grew by " + grown + " bytes");
            Assert.Equal(1, Files(TextureFileCache.ScenePicturePath("")).Length, "only the small picture is written");
        }

        [CorvaTest]
        public static IEnumerator AnAbsentErrorPictureIsLoadedAgainOnReload()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            SceneData();
            string reference = TextureFileCache.ReferenceAddress;
            TextureFileCache.ReferenceAddress = TextureFileCache.LocalAddress(Path.Combine(Application.temporaryCachePath, "absent.bin"));
            string address = FeedFixture.Serve(FeedFixture.Unique("fine") + ".png", FeedFixture.Png(2, 2, kGreen));
            string sceneName = FeedFixture.Unique("scene") + ".xml";
            TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(sceneName, SceneFeed("PFine", address));
            LinkObject poster = Poster("PFine", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            yield return null;
            LogWatch log = new LogWatch();
            cache.StartLoading();
            foreach (object step in FeedFixture.Until(() => Logged(log, FeedNames.ErrorPicturePrefix + address), "the refusal")) yield return step;
            Assert.True(cache.errorPicture == null && poster.texture == null, "without an error picture every picture is refused");
            TextureFileCache.ReferenceAddress = reference;
            cache.Reload();
            foreach (object step in FeedFixture.Until(() => poster.texture != null, "the reload's picture")) yield return step;
            Assert.True(cache.errorPicture != null, "loaded again");
        }

        // Last of the tests that use "/hold": once released, the server holds nothing back.
        [CorvaTest]
        public static IEnumerator AReloadDuringAHeldDownloadDropsItsCallbacks()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            SceneData();
            string server = FeedFixture.Server();
            string held = server + "/hold";
            string sceneName = FeedFixture.Unique("scene") + ".xml";
            TextureFileCache.SceneFeedAddress = FeedFixture.ServeText(sceneName, SceneFeed("PHeld", held));
            LinkObject poster = Poster("PHeld", Native.MakeMaterial(DisplayAndPosterTests.kPictureShader));
            yield return null;
            int mark = FeedFixture.ServerPaths().Count;
            LogWatch log = new LogWatch();
            cache.StartLoading();
            foreach (object step in FeedFixture.Until(() => FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, "/hold") == 1, "the held request")) yield return step;
            NewsFeedDef item = new NewsFeedDef();
            item.key = "held";
            item.portraitImage = item.portraitImageAlt = item.landscapeImage = item.landscapeImageAlt = held;
            item.portraitCacheName = item.landscapeCacheName = TextureFileCache.PromotionPicturePath("held.png");
            item.portraitCachePath = item.landscapeCachePath = TextureFileCache.LocalAddress(item.portraitCacheName);
            bool called = false;
            cache.LoadPromotionPictures(item, NewsFeedPhase.ArcadeEntry, (p, l, i, o) => called = true);
            foreach (object step in FeedFixture.Until(() => FeedFixture.CountPath(FeedFixture.ServerPaths(), mark, "/hold") == 2, "the second held request")) yield return step;

            FeedFixture.ServeText(sceneName, SceneFeed());
            cache.Reload();
            foreach (object step in FeedFixture.Until(() => Logged(log, FeedNames.NoTopElement) || cache.sceneFeedText != null, "the reload")) yield return step;
            WWW release = new WWW(server + "/release");
            foreach (object step in FeedFixture.Until(() => release.isDone, "the release")) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            foreach (object step in FeedFixture.Settle()) yield return step;
            Assert.False(called, "the promotion load's callback never runs");
            Assert.False(Logged(log, FeedNames.ErrorPicturePrefix + held) || Logged(log, FeedNames.ErrorSeparator + held),
                "the poster download's callback never runs: " + string.Join(" | ", log.Lines.ToArray()));
            Assert.True(poster.texture == null);
        }
    }
}
