// The game-center records from the native side's JSON texts: each form read field by field as a
// table (absent keys at their defaults, the score's placeholder alias, dates in UTC from decimal
// seconds), texts of the wrong shape read as far as they can be with a warning and never an
// exception, and the photo path that cannot leave the data folder.
using System;
using System.Collections.Generic;
using System.Globalization;
using CorvaEngine;
using CorvaTests;
using VantrelTests;

namespace PlatformBridgeTests
{
    public static class GameCenterRecordsTests
    {
        static string Date(DateTime date)
        {
            return date.ToString("yyyy-MM-dd HH:mm:ss", CultureInfo.InvariantCulture) + (date.Kind == DateTimeKind.Utc ? "Z" : "");
        }

        static string Describe(GameCenterPlayer p)
        {
            return (p.playerId ?? "null") + "|" + (p.alias ?? "null") + "|" + (p.displayName ?? "null") + "|" + p.isFriend;
        }

        static string Describe(GameCenterScore s)
        {
            return string.Join("|", new string[] { s.category ?? "null", s.formattedValue ?? "null", s.value.ToString(CultureInfo.InvariantCulture),
                s.context.ToString(CultureInfo.InvariantCulture), s.playerId ?? "null", s.rank.ToString(CultureInfo.InvariantCulture),
                s.isFriend.ToString(), s.alias ?? "null", s.maxRange.ToString(CultureInfo.InvariantCulture),
                s.rawDate.ToString(CultureInfo.InvariantCulture) });
        }

        static string Describe(GameCenterAchievement a)
        {
            return (a.identifier ?? "null") + "|" + a.hidden + "|" + a.completed + "|" +
                   a.percentComplete.ToString("R", CultureInfo.InvariantCulture) + "|" + Date(a.lastReportedDate);
        }

        static string Describe(GameCenterAchievementMetadata m)
        {
            return (m.identifier ?? "null") + "|" + (m.title ?? "null") + "|" + (m.achievedDescription ?? "null") + "|" +
                   (m.unachievedDescription ?? "null") + "|" + m.hidden + "|" + m.maximumPoints;
        }

        static string Describe(GameCenterChallenge c)
        {
            return (c.issuingPlayerID ?? "null") + "|" + (c.receivingPlayerID ?? "null") + "|" + (int)c.state + "|" +
                   Date(c.issueDate) + "|" + Date(c.completionDate) + "|" + (c.message ?? "null") + "|" +
                   (c.score == null ? "no score" : Describe(c.score)) + "|" +
                   (c.achievement == null ? "no achievement" : Describe(c.achievement)) + "|" + c.hash;
        }

        static string Joined<T>(List<T> records, Func<T, string> describe)
        {
            List<string> parts = new List<string>();
            foreach (T record in records)
                parts.Add(describe(record));
            return string.Join(";", parts.ToArray());
        }

        static int Warnings(LogWatch watch, string text)
        {
            int count = 0;
            foreach (string line in watch.Lines)
                if (line.Contains(text))
                    count++;
            return count;
        }

        [CorvaTest]
        public static void EachFormReadsFieldByFieldAsATable()
        {
            // JSON text, what the list operation reads, whether a warning names the bad value.
            string[,] players =
            {
                { "[{\"playerId\":\"G:1\",\"alias\":\"Ann\",\"displayName\":\"Ann A.\",\"isFriend\":true}]", "G:1|Ann|Ann A.|True" },
                { "[{\"playerId\":\"G:2\",\"alias\":\"Bo\"}]", "G:2|Bo|null|False" },
                { "[{\"playerId\":\"G:3\",\"alias\":7,\"isFriend\":\"yes\"}]", "G:3|null|null|False" },
                { "[]", "" },
                { "{\"playerId\":\"G:1\"}", "" },
                { "[1,{\"playerId\":\"G:4\"}]", "G:4|null|null|False" },
                { "not json", "" },
            };
            for (int i = 0; i < players.GetLength(0); i++)
                Assert.Equal(players[i, 1], Joined(GameCenterPlayer.ListFromJson(players[i, 0]), Describe), players[i, 0]);

            string[,] scores =
            {
                { "[{\"category\":\"board\",\"formattedValue\":\"1,200\",\"value\":1200,\"context\":7,\"playerId\":\"G:1\",\"rank\":1," +
                  "\"isFriend\":false,\"alias\":\"Ann\",\"maxRange\":4,\"date\":86400.75}]", "board|1,200|1200|7|G:1|1|False|Ann|4|86400" },
                { "[{\"value\":-5}]", "null|null|-5|0|null|0|False|Anonymous|0|0" },
                { "[{\"alias\":12}]", "null|null|0|0|null|0|False|null|0|0" },
                { "[{\"value\":\"12\",\"context\":\"18446744073709551615\",\"rank\":\"3\"}]", "null|null|12|18446744073709551615|null|3|False|Anonymous|0|0" },
                { "[{\"value\":\"many\",\"rank\":3000000000,\"date\":\"soon\"}]", "null|null|0|0|null|0|False|Anonymous|0|0" },
                { "[{\"context\":-1}]", "null|null|0|0|null|0|False|Anonymous|0|0" },
            };
            for (int i = 0; i < scores.GetLength(0); i++)
                Assert.Equal(scores[i, 1], Joined(GameCenterScore.ListFromJson(scores[i, 0]), Describe), scores[i, 0]);

            string[,] achievements =
            {
                { "[{\"identifier\":\"a\",\"completed\":true,\"hidden\":false,\"lastReportedDate\":0,\"percentComplete\":100}]", "a|False|True|100|1970-01-01 00:00:00Z" },
                { "[{\"identifier\":\"b\",\"percentComplete\":12.5,\"lastReportedDate\":86400}]", "b|False|False|12.5|1970-01-02 00:00:00Z" },
                { "[{\"identifier\":\"c\"}]", "c|False|False|0|0001-01-01 00:00:00" },
                { "[{\"identifier\":\"d\",\"lastReportedDate\":1e300,\"percentComplete\":1e60}]", "d|False|False|0|0001-01-01 00:00:00" },
            };
            for (int i = 0; i < achievements.GetLength(0); i++)
                Assert.Equal(achievements[i, 1], Joined(GameCenterAchievement.ListFromJson(achievements[i, 0]), Describe), achievements[i, 0]);

            Assert.Equal("m|Title|Done|To do|True|10",
                Joined(GameCenterAchievementMetadata.ListFromJson("[{\"identifier\":\"m\",\"title\":\"Title\",\"achievedDescription\":\"Done\"," +
                                                                  "\"unachievedDescription\":\"To do\",\"hidden\":true,\"maximumPoints\":10}]"), Describe));

            List<GameCenterLeaderboard> boards = GameCenterLeaderboard.ListFromJson("{\"board.a\":\"First\",\"board.b\":\"Second\"}");
            Assert.Equal("First/board.a;Second/board.b", Joined(boards, b => b.title + "/" + b.leaderboardId));
            Assert.Equal(0, GameCenterLeaderboard.ListFromJson("{}").Count);
            Assert.Equal("null/board.c", Joined(GameCenterLeaderboard.ListFromJson("{\"board.c\":3}"), b => (b.title ?? "null") + "/" + b.leaderboardId));
            Assert.Equal(0, GameCenterLeaderboard.ListFromJson("[\"board\"]").Count);

            List<GameCenterChallenge> challenges = GameCenterChallenge.ListFromJson(
                "[{\"score\":{\"category\":\"board\",\"date\":86400,\"value\":9,\"context\":\"5\",\"rank\":2}}," +
                "{\"issuingPlayerID\":\"G:1\",\"receivingPlayerID\":\"G:2\",\"message\":\"beat it\",\"state\":2,\"issueDate\":0," +
                "\"completionDate\":86400,\"hash\":4294967295,\"achievement\":{\"identifier\":\"a\",\"completed\":true}}]");
            Assert.Equal(2, challenges.Count);
            Assert.Equal("null|null|0|0001-01-01 00:00:00|0001-01-01 00:00:00|null|board|null|9|5|null|2|False|Anonymous|0|86400|no achievement|0",
                Describe(challenges[0]), "a challenge with only a score");
            Assert.Equal("G:1|G:2|2|1970-01-01 00:00:00Z|1970-01-02 00:00:00Z|beat it|no score|a|False|True|0|0001-01-01 00:00:00|4294967295",
                Describe(challenges[1]));
            Assert.Equal(GameCenterChallengeState.Completed, challenges[1].state);
        }

        [CorvaTest]
        public static void BadValuesAreDefaultsWithAWarningAndDatesAreUtc()
        {
            LogWatch watch = new LogWatch();
            GameCenterScore score = GameCenterScore.ListFromJson("[{\"value\":\"twelve\",\"rank\":1}]")[0];
            Assert.Equal(0L, score.value);
            Assert.Equal(1, score.rank);
            Assert.Equal(1, Warnings(watch, "\"value\" value twelve is not a signed 64-bit number"), "the text that is no number is named");
            Assert.Equal(0, GameCenterAchievement.ListFromJson("{\"identifier\":\"a\"}").Count);
            Assert.True(Warnings(watch, "GameCenterAchievement: the text is not a JSON array") == 1);

            GameCenterScore dated = new GameCenterScore();
            dated.rawDate = 86400;
            Assert.Equal("1970-01-02 00:00:00Z", Date(dated.date));
            dated.rawDate = 0;
            Assert.Equal("1970-01-01 00:00:00Z", Date(dated.date));
            dated.rawDate = long.MaxValue;
            Assert.Equal(DateTime.MinValue, dated.date, "a date beyond the calendar is the zero date");
            Assert.True(dated.ToString().Contains("category: "), "the text form lists the fields");
        }

        [CorvaTest]
        public static void ThePhotoPathDropsColonsIsKeptAndNeverLeavesTheDataFolder()
        {
            GameCenterPlayer player = new GameCenterPlayer();
            player.playerId = "G:12:34";
            string path = player.profilePhotoPath;
            Assert.Equal(System.IO.Path.Combine(Application.persistentDataPath, "G1234.png"), path);
            player.playerId = "G:99";
            Assert.Equal(path, player.profilePhotoPath, "asked twice, the kept path");
            Assert.False(player.hasProfilePhoto);
            Assert.True(player.profilePhoto == null, "no file, no photo");

            string[] hostile = { "../outside", "a/b", "a\\b", "..", "a\0b", "G:..:x", null };
            foreach (string id in hostile)
            {
                GameCenterPlayer refused = new GameCenterPlayer();
                refused.playerId = id;
                Assert.Equal(null, refused.profilePhotoPath, id ?? "null");
                Assert.False(refused.hasProfilePhoto, id ?? "null");
            }
        }
    }
}
