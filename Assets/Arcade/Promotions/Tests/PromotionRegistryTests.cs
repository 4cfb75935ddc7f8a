// The promotion registry: the pick rule as one table, the statistics text field by field, corrupt
// stored statistics, and recording a show at an occasion that has no count.
using System;
using System.Collections.Generic;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace PromotionTests
{
    public static class PromotionRegistryTests
    {
        static void Reset()
        {
            AppFlags.Promotions.Clear();
            AppFlags.PromotionStatsList.Clear();
            PlayerPrefs.DeleteKey(FeedNames.PromotionsEnabledKey);
            PlayerPrefs.DeleteKey(FeedNames.PromotionStatsKey);
            PlayerPrefs.DeleteKey(FeedNames.FeedVersionKey);
        }

        // An item per letter: its eligibility at the occasion (N, O, R), its total shows and accepts.
        struct Item
        {
            public string key;
            public PromotionEligibility eligibility;
            public int shown;
            public int accepted;
            public bool record;
        }

        static Item I(string key, char eligibility, int shown, int accepted)
        {
            PromotionEligibility e = eligibility == 'N' ? PromotionEligibility.Never
                : eligibility == 'O' ? PromotionEligibility.Once : PromotionEligibility.Repeat;
            return new Item { key = key, eligibility = e, shown = shown, accepted = accepted, record = true };
        }

        static Item Unrecorded(string key)
        {
            return new Item { key = key, eligibility = PromotionEligibility.Repeat, record = false };
        }

        struct PickCase
        {
            public string what;
            public Item[] items;
            public int occasion;
            public bool enabled;
            public string picked;
        }

        static PickCase Pick(string what, int occasion, string picked, params Item[] items)
        {
            return new PickCase { what = what, items = items, occasion = occasion, enabled = true, picked = picked };
        }

        [CorvaTest]
        public static void PickPromotionFollowsTheRule()
        {
            PickCase[] cases =
            {
                Pick("an empty feed", 0, null),
                Pick("never shown first, whatever its eligibility", 0, "b", I("a", 'N', 0, 0), I("b", 'O', 0, 0), I("c", 'R', 0, 0)),
                Pick("the first never-shown Repeat", 1, "c", I("a", 'R', 2, 0), I("c", 'R', 0, 0)),
                Pick("a shown Once item is never offered again", 0, null, I("a", 'O', 1, 0)),
                Pick("a shown Once and a shown Repeat: the Repeat", 0, "r", I("o", 'O', 1, 0), I("r", 'R', 5, 0)),
                Pick("Repeat by least shown", 2, "b", I("a", 'R', 4, 0), I("b", 'R', 2, 0), I("c", 'R', 3, 0)),
                Pick("on a tie the earlier", 0, "a", I("a", 'R', 3, 0), I("b", 'R', 3, 0)),
                Pick("an accepted item is out", 0, "b", I("a", 'R', 1, 1), I("b", 'R', 9, 0)),
                Pick("occasion 3: every item Never", 3, null, I("a", 'R', 0, 0)),
                Pick("occasion -1 likewise", -1, null, I("a", 'O', 0, 0)),
                Pick("an item without a record is skipped", 0, "b", Unrecorded("a"), I("b", 'R', 1, 0)),
                new PickCase { what = "promotions switched off", items = new[] { I("a", 'O', 0, 0) }, occasion = 0, enabled = false, picked = null },
            };
            foreach (PickCase c in cases)
            {
                Reset();
                if (!c.enabled)
                    PlayerPrefs.SetInt(FeedNames.PromotionsEnabledKey, 0);
                foreach (Item item in c.items)
                {
                    NewsFeedDef def = new NewsFeedDef();
                    def.key = item.key;
                    for (int o = 0; o < 3; o++)
                        def.eligibility[o] = item.eligibility;
                    AppFlags.AddPromotion(def);
                    if (!item.record)
                        continue;
                    PromotionStats stats = new PromotionStats(item.key);
                    // The shows spread over the occasions: the total is what counts.
                    stats.showCounts[0] = item.shown / 2;
                    stats.showCounts[2] = item.shown - item.shown / 2;
                    stats.acceptCount = item.accepted;
                    AppFlags.PromotionStatsList.Add(stats);
                }
                NewsFeedDef picked = AppFlags.PickPromotion(c.occasion);
                Assert.Equal(c.picked, picked == null ? null : picked.key, c.what);
            }
            Reset();
        }

        [CorvaTest]
        public static void TheStatisticsTextRoundTripsFieldByField()
        {
            PromotionStats a = new PromotionStats("spring");
            a.showCounts = new[] { 1, 20, 300 };
            // 2026-12-19 in 100 ns intervals since 1601: past 32 bits, as every real time is.
            a.SetLastShown(0, 134104896000000000L);
            a.SetLastShown(2, long.MaxValue);
            a.SetLastShown(3, 5);
            a.acceptCount = 7;
            PromotionStats b = new PromotionStats("summer");
            b.SetShowCount(1, -4);
            b.SetShowCount(5, 9);
            string text = PromotionStats.SerializeList(new List<PromotionStats> { a, b });
            Assert.Equal("key=spring;shown0=1;shown1=20;shown2=300;last0=134104896000000000;last1=0;last2=9223372036854775807;accepted=7"
                + ", key=summer;shown0=0;shown1=-4;shown2=0;last0=0;last1=0;last2=0;accepted=0", text);
            Assert.Equal(null, PromotionStats.SerializeList(new List<PromotionStats>()), "an empty list gives no text");
            Assert.Equal(null, PromotionStats.SerializeList(null));

            List<PromotionStats> back = PromotionStats.ParseList(text + ", , " + ", ");
            Assert.Equal(2, back.Count, "a trailing separator and two in a row make no record");
            PromotionStats[] expected = { a, b };
            for (int i = 0; i < 2; i++)
            {
                Assert.Equal(expected[i].key, back[i].key);
                for (int o = 0; o < 3; o++)
                {
                    Assert.Equal(expected[i].GetShowCount(o), back[i].GetShowCount(o), expected[i].key + " shows " + o);
                    Assert.Equal(expected[i].GetLastShown(o), back[i].GetLastShown(o), expected[i].key + " last " + o);
                }
                Assert.Equal(expected[i].acceptCount, back[i].acceptCount);
            }
            Assert.Equal(0, a.GetShowCount(3), "outside 0 to 2");
            Assert.Equal(0L, a.GetLastShown(-1));
            Assert.Equal(321, a.TotalShowCount());
            Assert.Equal(null, PromotionStats.ParseList(""));
            Assert.Equal(null, PromotionStats.Parse(null));
        }

        [CorvaTest]
        public static void CorruptStoredStatisticsParseToWhatTheyCan()
        {
            Reset();
            LogWatch log = new LogWatch();
            PlayerPrefs.SetString(FeedNames.PromotionStatsKey,
                "key=a;shown0=x;shown1=2;colour=red;last0=99999999999999999999;accepted=3;novalue;=;, garbage, key=b;shown2=1.5");
            AppFlags.LoadPromotionStats();
            List<PromotionStats> list = AppFlags.PromotionStatsList;
            Assert.Equal(3, list.Count, "a, the garbage record and b");
            Assert.Equal("a", list[0].key);
            Assert.Equal(0, list[0].showCounts[0], "a bad number is 0");
            Assert.Equal(2, list[0].showCounts[1]);
            Assert.Equal(0L, list[0].lastShown[0], "out of range is 0");
            Assert.Equal(3, list[0].acceptCount);
            Assert.Equal(null, list[1].key, "what cannot be read stays empty");
            Assert.Equal(0, list[2].showCounts[2], "1.5 is no count");
            Assert.True(log.Lines.Exists(l => l.Contains(FeedNames.UnknownFieldPrefix + "colour=red")), "an unknown field is warned about");
            Assert.True(log.Lines.Exists(l => l.Contains(FeedNames.UnknownFieldPrefix + "=")), "so is an empty name");

            PlayerPrefs.SetString(FeedNames.PromotionStatsKey, "");
            AppFlags.LoadPromotionStats();
            Assert.Equal(0, AppFlags.PromotionStatsList.Count, "no records: emptied");
            Reset();
        }

        [CorvaTest]
        public static void RecordingAShowCountsAndSaves()
        {
            Reset();
            NewsFeedDef item = new NewsFeedDef();
            item.key = "k";
            AppFlags.AddPromotion(item);
            AppFlags.EnsurePromotionStats();
            AppFlags.EnsurePromotionStats();
            Assert.Equal(1, AppFlags.PromotionStatsList.Count, "one record per key");
            long before = DateTime.UtcNow.ToFileTimeUtc();
            AppFlags.RecordPromotionEvent(item, 1);
            long after = DateTime.UtcNow.ToFileTimeUtc();
            PromotionStats stats = AppFlags.FindPromotionStats("k");
            Assert.Equal(1, stats.showCounts[1]);
            Assert.True(stats.lastShown[1] >= before && stats.lastShown[1] <= after, "now, in 100 ns intervals since 1601");
            string saved = PlayerPrefs.GetString(FeedNames.PromotionStatsKey, null);
            Assert.Equal(stats.ToString(), saved, "saved");

            PlayerPrefs.DeleteKey(FeedNames.PromotionStatsKey);
            AppFlags.RecordPromotionEvent(item, 3);
            Assert.Equal(1, stats.TotalShowCount(), "occasion 3 counts nothing");
            Assert.Equal(saved, PlayerPrefs.GetString(FeedNames.PromotionStatsKey, null), "but still saves");
            NewsFeedDef stranger = new NewsFeedDef();
            stranger.key = "nobody";
            AppFlags.RecordPromotionEvent(stranger, 0);
            Assert.Equal(1, stats.TotalShowCount());
            Assert.Equal(true, AppFlags.IsPromotionEnabled(), "on by default");
            Assert.Equal(-1, AppFlags.GetFeedVersion(), "-1 by default");
            AppFlags.SetFlag(false);
            AppFlags.RaiseFlag();
            Assert.True(AppFlags.SkipNextResumePromotion);
            AppFlags.SetFlag(false);
            Reset();
        }
    }
}
