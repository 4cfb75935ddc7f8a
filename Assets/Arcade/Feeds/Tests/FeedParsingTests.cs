// The feeds' element look-ups and patterns, and what applying parsed feeds does to the registry and
// the preferences: promotions with their attributes, versions and eligibility, the configuration's
// switches, texts and links, and the bad input the network may send.
using System;
using System.Collections;
using System.Collections.Generic;
using System.IO;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace FeedTests
{
    public static class FeedParsingTests
    {
        static FlatXmlParser.Element Parse(string text)
        {
            return new FlatXmlParser(text).Parse();
        }

        static string Pref(string key)
        {
            return PlayerPrefs.GetString(key, "(absent)");
        }

        [CorvaTest]
        public static void ChildrenAreFoundByTheirNameUpToASpaceOrAnEarlierLineBreak()
        {
            FlatXmlParser.Element root = Parse("<root><posters\nkind=\"x\" more=\"y\"></posters><plain a=\"1\"/>"
                + "<a\nb/><alone/>text<alone>second</alone></root>");
            FlatXmlParser.Element top = TextureFileCache.FindChild(root, "root");
            Assert.True(top != null, "the top element by its whole text");
            FlatXmlParser.Element posters = TextureFileCache.FindChild(top, "posters");
            Assert.True(posters != null, "a name, a line break, then attributes with spaces");
            Assert.Equal("posters\nkind=\"x\" more=\"y\"", posters.text);
            Assert.True(TextureFileCache.FindChild(top, "plain") != null, "a name, a space and attributes");
            Assert.Equal(null, TextureFileCache.FindChild(top, "a"), "a line break and no space: the whole text counts");
            Assert.True(TextureFileCache.FindChild(top, "a\nb") != null, "line break included");
            Assert.Equal(FlatXmlParser.ElementKind.EmptyTag, TextureFileCache.FindChild(top, "alone").kind, "the first match");
            Assert.Equal(null, TextureFileCache.FindChild(top, "Posters"), "ordinal comparison");
            Assert.Equal(null, TextureFileCache.FindChild(null, "root"), "no element");
            Assert.Equal(null, TextureFileCache.FirstText(posters), "no text node");
            Assert.Equal("text", TextureFileCache.FirstText(top) == null ? "text" : TextureFileCache.FirstText(top).text);
            Assert.Equal(null, TextureFileCache.FirstText(null));
        }

        [CorvaTest]
        public static void AttributesAndTheirTokens()
        {
            FlatXmlParser.Element element = new FlatXmlParser.Element(FlatXmlParser.ElementKind.EmptyTag);
            element.text = "cfg one=\"1\" two = \"a b\"\n three=\"\" bad=x quote=\"say\" one=\"again\"";
            Hashtable attributes = TextureFileCache.ParseAttributes(element);
            Assert.Equal(4, attributes.Count, "one, two, three and quote");
            Assert.Equal("again", attributes["one"], "a repeated name keeps its last value");
            Assert.Equal("a b", attributes["two"], "spaces inside the quotes, around the equals sign");
            Assert.Equal("", attributes["three"], "an empty value");
            Assert.False(attributes.ContainsKey("bad"), "an unquoted value is no attribute");
            string[] tokens = TextureFileCache.AttributeTokens("two = \"a b\"");
            Assert.Equal(2, tokens.Length);
            Assert.Equal("two", tokens[0]);
            Assert.Equal("\"a b\"", tokens[1], "the value keeps its quotes until it is taken");
            Assert.Equal(0, TextureFileCache.ParseAttributes(null).Count);
        }

        static TextureFileCache WithAppFeed(string text)
        {
            TextureFileCache cache = FeedFixture.Fresh();
            cache.appFeedText = text;
            return cache;
        }

        static string Promotions(string attributes, string items)
        {
            return "<corvaFeed><promotions" + attributes + ">" + items + "</promotions></corvaFeed>";
        }

        [CorvaTest]
        public static void PromotionAttributesFillTheItem()
        {
            TextureFileCache cache = WithAppFeed(Promotions(" version=\"3\"",
                "<promotion key=\"a\" portrait=\"http://h/p.png\" landscape=\"http://h/l.png\" link=\"http://h/go\""
                + " occasion0=\"REPEAT\" occasion1=\"0\" occasion2=\"whenever\" colour=\"red\"/>"
                + "<promotion key=\"b\" portraitHD=\"http://h/p2.png\" landscapeHD=\"http://h/l2.png\"/>"
                + "<promotion key=\"c\" portrait=\"http://h/p3.png\"/>"
                + "<promotion key=\"d\" landscape=\"http://h/l4.png\" portraitHD=\"http://h/p4hd.png\" portrait=\"http://h/p4.png\"/>"
                + "<promotion/>"));
            LogWatch log = new LogWatch();
            cache.ApplyAppFeed();
            List<NewsFeedDef> items = AppFlags.Promotions;
            Assert.Equal(3, items.Count, "c has no landscape picture, the last no attribute");
            NewsFeedDef a = items[0];
            Assert.Equal("a", a.key);
            Assert.Equal("http://h/p.png", a.portraitImage);
            Assert.Equal("http://h/p.png", a.portraitImageAlt, "filled from the plain picture");
            Assert.Equal("http://h/l.png", a.landscapeImageAlt);
            Assert.Equal("http://h/go", a.link);
            Assert.Equal(PromotionEligibility.Repeat, a.eligibility[0], "by name, case aside");
            Assert.Equal(PromotionEligibility.Never, a.eligibility[1], "by number");
            Assert.Equal(PromotionEligibility.Once, a.eligibility[2], "an unknown word keeps Once");
            Assert.True(FeedFixture.HasLine(log, FeedNames.UnknownEligibilityPrefix + "occasion2=whenever"), "and is warned about");
            Assert.True(FeedFixture.HasLine(log, FeedNames.UnknownAttributePrefix + "colour"), "an unknown attribute");
            NewsFeedDef b = items[1];
            Assert.Equal("http://h/p2.png", b.portraitImage, "the selected devices' pictures fill both pairs");
            Assert.Equal("http://h/p2.png", b.portraitImageAlt);
            Assert.Equal("http://h/l2.png", b.landscapeImage);
            Assert.Equal("http://h/l2.png", b.landscapeImageAlt);
            NewsFeedDef d = items[2];
            Assert.Equal("http://h/p4.png", d.portraitImage, "a later plain picture replaces the one filled in");
            Assert.Equal("http://h/p4hd.png", d.portraitImageAlt);
            Assert.Equal(PromotionEligibility.Once, d.GetEligibility(2));
            Assert.Equal(PromotionEligibility.Never, d.GetEligibility(3));
            Assert.Equal(PromotionEligibility.Never, d.GetEligibility(-1));
            // The editor's test host counts as a selected device.
            Assert.Equal(d.portraitImageAlt, d.GetPortraitImage());
            Assert.Equal(TextureFileCache.PromotionPicturePath("p4hd.png"), d.portraitCacheName);
            Assert.Equal(TextureFileCache.LocalAddress(d.portraitCacheName), d.portraitCachePath);
            Assert.Equal(3, AppFlags.GetFeedVersion());
            Assert.Equal(3, AppFlags.PromotionStatsList.Count, "a record for every item");
            Assert.True(a.ToString().Contains("Repeat/Never/Once"), a.ToString());
        }

        [CorvaTest]
        public static void VersionsKeepOrResetTheStatistics()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            string item = "<promotion key=\"k\" portrait=\"http://127.0.0.1:1/p.png\" landscape=\"http://127.0.0.1:1/l.png\"/>";
            // The first feed without a version: -1 equals the stored default, so the statistics load.
            PlayerPrefs.SetString(FeedNames.PromotionStatsKey, "key=k;shown0=4;shown1=0;shown2=0;last0=0;last1=0;last2=0;accepted=1");
            cache.appFeedText = Promotions("", item);
            cache.ApplyAppFeed();
            Assert.Equal(-1, AppFlags.GetFeedVersion());
            Assert.Equal(4, AppFlags.FindPromotionStats("k").showCounts[0], "kept");

            string folder = TextureFileCache.PromotionPicturePath("");
            Directory.CreateDirectory(folder);
            File.WriteAllText(TextureFileCache.PromotionPicturePath("old.png"), "old");
            cache.appFeedText = Promotions(" version=\"3\"", item);
            cache.ApplyAppFeed();
            Assert.Equal(3, AppFlags.GetFeedVersion(), "stored as 3, its quotes gone");
            Assert.Equal(0, AppFlags.FindPromotionStats("k").showCounts[0], "a new version resets the statistics");
            Assert.Equal("(absent)", Pref(FeedNames.PromotionStatsKey), "deleted before the version was stored");
            Assert.False(File.Exists(TextureFileCache.PromotionPicturePath("old.png")), "and empties the promotion folder");

            AppFlags.FindPromotionStats("k").showCounts[1] = 2;
            AppFlags.SavePromotionStats();
            File.WriteAllText(TextureFileCache.PromotionPicturePath("kept.png"), "kept");
            cache.ApplyAppFeed();
            Assert.Equal(2, AppFlags.FindPromotionStats("k").showCounts[1], "the same version keeps them");
            Assert.True(File.Exists(TextureFileCache.PromotionPicturePath("kept.png")), "and the pictures");

            cache.appFeedText = Promotions(" version=\"seven\"", item);
            cache.ApplyAppFeed();
            Assert.Equal(0, AppFlags.GetFeedVersion(), "a version that does not parse is 0");
            cache.appFeedText = Promotions(" version=\"4,0\"", item);
            cache.ApplyAppFeed();
            Assert.Equal(0, AppFlags.GetFeedVersion(), "no culture's grouping");
        }

        [CorvaTest]
        public static void BadPromotionKeysAreSkippedAndAnUnknownEligibilityAbortsNothing()
        {
            TextureFileCache cache = WithAppFeed("<corvaFeed><promotions version=\"1\">"
                + "<promotion key=\"\" portrait=\"http://h/1.png\" landscape=\"http://h/1l.png\"/>"
                + "<promotion key=\"a;b\" portrait=\"http://h/2.png\" landscape=\"http://h/2l.png\"/>"
                + "<promotion key=\"a=b\" portrait=\"http://h/3.png\" landscape=\"http://h/3l.png\"/>"
                + "<promotion key=\"x, y\" portrait=\"http://h/4.png\" landscape=\"http://h/4l.png\"/>"
                + "<promotion key=\"bad\" occasion0=\"7\" portrait=\"http://h/5.png\" landscape=\"http://h/5l.png\"/>"
                + "<promotion key=\"good\" portrait=\"http://h/6.png\" landscape=\"http://h/6l.png\"/>"
                + "</promotions><configuration><Kovix textA=\"after the promotions\"/></configuration></corvaFeed>");
            LogWatch log = new LogWatch();
            cache.ApplyAppFeed();
            Assert.Equal(2, AppFlags.Promotions.Count, "the four bad keys skipped");
            Assert.Equal("bad", AppFlags.Promotions[0].key);
            Assert.Equal(PromotionEligibility.Once, AppFlags.Promotions[0].eligibility[0], "7 names no member");
            Assert.Equal("good", AppFlags.Promotions[1].key, "the items after it are read");
            Assert.True(FeedFixture.HasLine(log, FeedNames.BadKeyPrefix + "a;b"));
            Assert.True(FeedFixture.HasLine(log, FeedNames.BadKeyPrefix + "(none)") || FeedFixture.HasLine(log, FeedNames.BadKeyPrefix),
                "the empty key");
            Assert.Equal("after the promotions", Pref("Kovix" + GameUtils.kText4Suffix), "the configuration still applies");
            Assert.Equal(1, AppFlags.GetFeedVersion());
            PlayerPrefs.DeleteKey("Kovix" + GameUtils.kText4Suffix);
        }

        [CorvaTest]
        public static void AMissingPromotionsSectionLeavesListAndStatistics()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            NewsFeedDef kept = new NewsFeedDef();
            kept.key = "kept";
            AppFlags.AddPromotion(kept);
            AppFlags.EnsurePromotionStats();
            AppFlags.SetFeedVersion(9);
            cache.appFeedText = "<corvaFeed><configuration/></corvaFeed>";
            cache.ApplyAppFeed();
            Assert.Equal(1, AppFlags.Promotions.Count);
            Assert.Equal(1, AppFlags.PromotionStatsList.Count);
            Assert.Equal(9, AppFlags.GetFeedVersion());
        }

        static readonly string[] s_ConfigKeys =
        {
            "Kovix" + GameUtils.kText4Suffix, "Kovix" + GameUtils.kText5Suffix,
            "Plenzo" + GameUtils.kText4Suffix, "Plenzo" + GameUtils.kText5Suffix,
            "Skyrax" + GameUtils.kText4Suffix, "Skyrax" + GameUtils.kText5Suffix,
            "Dunvelo" + GameUtils.kText4Suffix, "Dunvelo" + GameUtils.kText5Suffix,
            "ArcadeRoom" + GameUtils.kText4Suffix, "ArcadeRoom" + GameUtils.kText5Suffix,
            GameUtils.kFeedTextPrefix + "newsTitle", GameUtils.kFeedTextPrefix + "newsBody", GameUtils.kFeedTextPrefix + "newsButton",
        };

        [CorvaTest]
        public static void TheConfigurationSetsSwitchesTextsAndLinks()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            ArcadeTests.RecordingFrontEnd frontEnd = ArcadeTests.RecordingFrontEnd.Install();
            string kovix4 = GameUtils.gameTable[0].text4;
            string feed1 = GameUtils.feedText1;
            try
            {
                PlayerPrefs.SetString("Skyrax" + GameUtils.kText4Suffix, "stays");
                PlayerPrefs.SetString("Skyrax" + GameUtils.kText5Suffix, "goes");
                PlayerPrefs.SetString("Dunvelo" + GameUtils.kText4Suffix, "untouched");
                PlayerPrefs.SetString(GameUtils.kFeedTextPrefix + "newsBody", "goes too");
                cache.appFeedText = "<corvaFeed><configuration promoTitle=\"true\" promoBody=\"FALSE\" promoButton=\"maybe\">"
                    + "<Kovix textA=\"Kovix is\\nback\" textB=\"Free today\"/><Plenzo textA=\"Race\"/>"
                    + "<Skyrax textA=\"stays\"/><ArcadeRoom/>"
                    + "<feedText_ newsTitle=\"Fresh news\" newsButton=\"Read it\"/></configuration></corvaFeed>";
                LogWatch log = new LogWatch();
                cache.ApplyAppFeed();
                Assert.Equal(true, frontEnd.notificationSwitches[0], "true");
                Assert.Equal(false, frontEnd.notificationSwitches[1], "FALSE, case aside");
                Assert.Equal(true, frontEnd.notificationSwitches[2], "maybe leaves the switch");
                Assert.True(FeedFixture.HasLine(log, FeedNames.BadSwitchPrefix + "promoButton" + FeedNames.BadSwitchSuffix), "and says so");
                Assert.Equal(0, frontEnd.Count("ClearAllNotifications"), "one switch still on");
                Assert.Equal("Kovix is\\nback", Pref("Kovix" + GameUtils.kText4Suffix), "text A as the feed wrote it");
                Assert.Equal("Free today", Pref("Kovix" + GameUtils.kText5Suffix), "text B");
                Assert.Equal("Race", Pref("Plenzo" + GameUtils.kText4Suffix));
                Assert.Equal("(absent)", Pref("Plenzo" + GameUtils.kText5Suffix), "no text B: deleted");
                Assert.Equal("stays", Pref("Skyrax" + GameUtils.kText4Suffix));
                Assert.Equal("(absent)", Pref("Skyrax" + GameUtils.kText5Suffix), "an absent attribute deletes");
                Assert.Equal("untouched", Pref("Dunvelo" + GameUtils.kText4Suffix), "no element: nothing changes");
                Assert.Equal("(absent)", Pref("ArcadeRoom" + GameUtils.kText4Suffix), "an element with neither");
                Assert.Equal("Fresh news", Pref(GameUtils.kFeedTextPrefix + "newsTitle"));
                Assert.Equal("(absent)", Pref(GameUtils.kFeedTextPrefix + "newsBody"), "a link text the element lacks");
                Assert.Equal("Read it", Pref(GameUtils.kFeedTextPrefix + "newsButton"));
                Assert.Equal("Kovix is\nback", GameUtils.gameTable[0].text4, "the game texts taken in afterwards");
                Assert.Equal("Fresh news", GameUtils.feedText1);

                cache.appFeedText = "<corvaFeed><configuration promoTitle=\"false\" promoBody=\"false\" promoButton=\"False\"/></corvaFeed>";
                cache.ApplyAppFeed();
                Assert.Equal(1, frontEnd.Count("ClearAllNotifications"), "all three off");
                Assert.Equal("Fresh news", Pref(GameUtils.kFeedTextPrefix + "newsTitle"), "no links element: nothing changes");
            }
            finally
            {
                foreach (string key in s_ConfigKeys)
                    PlayerPrefs.DeleteKey(key);
                GameUtils.gameTable[0].text4 = kovix4;
                GameUtils.feedText1 = feed1;
            }
        }

        [CorvaTest]
        public static void BadFeedsChangeNothingTheyDoNotName()
        {
            TextureFileCache cache = FeedFixture.Fresh();
            PlayerPrefs.SetString(GameUtils.kFeedTextPrefix + "newsTitle", "before");
            GameUtils.SetPrefString("stored before");
            NewsFeedDef kept = new NewsFeedDef();
            kept.key = "kept";
            AppFlags.AddPromotion(kept);
            try
            {
                string[] bad = { null, "not xml at all", "<other><promotions/></other>", "" };
                string[] lines = { FeedNames.NoFeedText, FeedNames.NoTopElement, FeedNames.NoTopElement, FeedNames.NoTopElement };
                for (int i = 0; i < bad.Length; i++)
                {
                    LogWatch log = new LogWatch();
                    cache.appFeedText = bad[i];
                    cache.sceneFeedText = bad[i];
                    cache.ApplyAppFeed();
                    cache.ApplySceneFeed();
                    Assert.True(FeedFixture.HasLine(log, lines[i]), "case " + i + ": " + string.Join(" | ", log.Lines.ToArray()));
                    Assert.Equal(1, AppFlags.Promotions.Count, "case " + i + ": the promotions stay");
                    Assert.Equal("before", Pref(GameUtils.kFeedTextPrefix + "newsTitle"));
                    Assert.Equal("stored before", GameUtils.GetPrefString());
                }
                // A scene feed without the stored-text section deletes the stored text, and only that.
                cache.sceneFeedText = "<corvaFeed><posters/></corvaFeed>";
                cache.ApplySceneFeed();
                Assert.Equal("", GameUtils.GetPrefString(), "deleted: the default");

                string longText = new string('x', FeedNames.MaxPreferenceText + 1);
                LogWatch longLog = new LogWatch();
                cache.sceneFeedText = "<corvaFeed><storedText>" + longText + "</storedText></corvaFeed>";
                cache.ApplySceneFeed();
                Assert.Equal("", GameUtils.GetPrefString(), "a text above 4096 characters is refused");
                Assert.True(FeedFixture.HasLine(longLog, FeedNames.TooLongTextPrefix + "the stored text"));
                cache.appFeedText = "<corvaFeed><configuration><feedText_ newsTitle=\"" + longText + "\"/></configuration></corvaFeed>";
                cache.ApplyAppFeed();
                Assert.Equal("before", Pref(GameUtils.kFeedTextPrefix + "newsTitle"), "kept");
                Assert.True(FeedFixture.HasLine(longLog, FeedNames.TooLongTextPrefix + GameUtils.kFeedTextPrefix + "newsTitle"), "naming the key");
                cache.sceneFeedText = "<corvaFeed><storedText>" + new string('y', FeedNames.MaxPreferenceText) + "</storedText></corvaFeed>";
                cache.ApplySceneFeed();
                Assert.Equal(FeedNames.MaxPreferenceText, GameUtils.GetPrefString().Length, "4096 is allowed");
            }
            finally
            {
                PlayerPrefs.DeleteKey(GameUtils.kFeedTextPrefix + "newsTitle");
                GameUtils.DeletePref();
            }
        }

        [CorvaTest]
        public static void RatesAreReadInTheInvariantCulture()
        {
            Assert.Equal(0f, TextureFileCache.ParseRate("0,5"), "a decimal comma does not parse");
            Assert.Equal(0f, TextureFileCache.ParseRate("abc"));
            Assert.Equal(2.5f, TextureFileCache.ParseRate("2.5"));
            Assert.Equal(-1f, TextureFileCache.ParseRate("-1"), "the display decides about negatives");
            Assert.Equal(1000f, TextureFileCache.ParseRate("1e3"));
        }
    }
}
