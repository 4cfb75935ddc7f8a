// The social platform's records as the network hands them over and the classes scripts get:
// the score's two words joined, dates from 1970, the friend flag, the profile array's bounds, the
// defaults and the text forms.
using System;
using System.Globalization;
using CorvaEngine;
using CorvaEngine.SocialPlatforms;
using CorvaEngine.SocialPlatforms.GameCenter;

namespace CorvaTests.SocialPlatformTests
{
    public static class SocialRecordTests
    {
        static string Date(DateTime d) { return d.ToString(CultureInfo.InvariantCulture); }

        static GcScoreData ScoreRecord(int low, int high, int date)
        {
            GcScoreData r;
            r.m_Category = "board";
            r.m_ValueLow = low;
            r.m_ValueHigh = high;
            r.m_Date = date;
            r.m_FormattedValue = "text";
            r.m_PlayerID = "G:7";
            r.m_Rank = 4;
            return r;
        }

        [CorvaTest]
        public static void ScoreWordsJoinIntoTheSixtyFourBitValue()
        {
            long big = (1L << 40) + 5;
            var cases = new[] {
                new { low = int.MinValue, high = 0, expected = 2147483648L },
                new { low = (int)(big & 0xFFFFFFFF), high = (int)(big >> 32), expected = big },
                new { low = -1, high = 0, expected = 4294967295L },
                new { low = -1, high = -1, expected = -1L },
                new { low = 0, high = int.MinValue, expected = long.MinValue },
                new { low = -1, high = int.MaxValue, expected = long.MaxValue },
                new { low = 42, high = 0, expected = 42L },
            };
            foreach (var c in cases)
            {
                Score s = ScoreRecord(c.low, c.high, 0).ToScore();
                Assert.Equal(c.expected, s.value, "words " + c.low + ", " + c.high);
                Assert.Equal("board", s.leaderboardID, "the category is the board");
            }
            Assert.Equal("Rank: 4, value: 1099511627781, leaderboard: board, user: G:7, date: 01/01/1970 00:00:00",
                         ScoreRecord((int)(big & 0xFFFFFFFF), (int)(big >> 32), 0).ToScore().ToString(), "the score's text");
        }

        [CorvaTest]
        public static void RecordDatesCountSecondsFrom1970()
        {
            var cases = new[] {
                new { seconds = 0, expected = new DateTime(1970, 1, 1, 0, 0, 0) },
                new { seconds = -1, expected = new DateTime(1969, 12, 31, 23, 59, 59) },
                new { seconds = 86400, expected = new DateTime(1970, 1, 2, 0, 0, 0) },
                new { seconds = int.MaxValue, expected = new DateTime(2038, 1, 19, 3, 14, 7) },
                new { seconds = int.MinValue, expected = new DateTime(1901, 12, 13, 20, 45, 52) },
            };
            foreach (var c in cases)
            {
                GcAchievementData a;
                a.m_Identifier = "first";
                a.m_PercentCompleted = 62.5;
                a.m_Completed = 0;
                a.m_Hidden = 7;
                a.m_LastReportedDate = c.seconds;
                Achievement achievement = a.ToAchievement();
                Assert.Equal(c.expected, achievement.lastReportedDate, "achievement at " + c.seconds);
                Assert.Equal(DateTimeKind.Unspecified, achievement.lastReportedDate.Kind, "of no kind");
                Assert.True(ScoreRecord(1, 0, c.seconds).ToScore().ToString().EndsWith("date: " + Date(c.expected)),
                            "score at " + c.seconds);
            }
            GcAchievementData r;
            r.m_Identifier = "first";
            r.m_PercentCompleted = 62.5;
            r.m_Completed = 2;
            r.m_Hidden = 0;
            r.m_LastReportedDate = -1;
            Achievement converted = r.ToAchievement();
            Assert.True(converted.completed && !converted.hidden, "nonzero is true");
            Assert.Equal(62.5, converted.percentCompleted, "percent");
            Assert.Equal("first | 62.5 | True | False | 12/31/1969 23:59:59", converted.ToString(), "the achievement's text");
        }

        [CorvaTest]
        public static void OnlyAFriendFlagOfOneIsAFriend()
        {
            foreach (int flag in new[] { 0, 1, 2, -1, int.MinValue })
            {
                GcUserProfileData d;
                d.userName = "Ann";
                d.userID = "G:1";
                d.isFriend = flag;
                d.image = null;
                UserProfile p = d.ToUserProfile();
                Assert.Equal(flag == 1, p.isFriend, "flag " + flag);
                Assert.Equal(UserState.Unknown, p.state, "state 3");
                Assert.Equal(3, (int)p.state, "state code");
                Assert.Equal("G:1 | Ann | " + (flag == 1 ? "True" : "False") + " | Unknown", p.ToString(), "text of " + flag);
            }

            GcAchievementDescriptionData a;
            a.m_Identifier = "id";
            a.m_Title = "Title";
            a.m_Image = null;
            a.m_AchievedDescription = "won";
            a.m_UnachievedDescription = "not yet";
            a.m_Hidden = -5;
            a.m_Points = 30;
            AchievementDescription description = a.ToAchievementDescription();
            Assert.True(description.hidden, "nonzero hidden");
            Assert.Equal(30, description.points, "points");
            Assert.Equal("id | Title | won | not yet | 30 | True", description.ToString(), "the description's text");
        }

        [CorvaTest]
        public static void AProfileOutsideTheArrayIsSaidOnceAndLeftOut()
        {
            GcUserProfileData d;
            d.userName = "Bo";
            d.userID = "G:2";
            d.isFriend = 1;
            d.image = null;
            var array = new UserProfile[2];
            foreach (int index in new[] { -1, 2, int.MaxValue, int.MinValue })
            {
                Native.ClearCapturedLog();
                d.PutInArray(ref array, index);
                Assert.Equal(1, Native.CapturedLogCount(), "one line for " + index);
                Assert.True(array[0] == null && array[1] == null && array.Length == 2, "nothing stored for " + index);
            }
            UserProfile[] none = null;
            Native.ClearCapturedLog();
            d.PutInArray(ref none, 0);
            Assert.Equal(1, Native.CapturedLogCount(), "one line for a missing array");
            Native.ClearCapturedLog();
            d.PutInArray(ref array, 1);
            Assert.Equal(0, Native.CapturedLogCount(), "nothing said inside");
            Assert.True(array[0] == null, "slot 0 untouched");
            Assert.Equal("G:2", array[1].id, "slot 1 filled");
            Assert.True(array[1].isFriend, "as a friend");
        }

        [CorvaTest]
        public static void Defaults()
        {
            var board = new Leaderboard();
            Assert.Equal(1, board.range.from, "ranks from 1");
            Assert.Equal(10, board.range.count, "ten of them");
            Assert.Equal(TimeScope.AllTime, board.timeScope, "all time");
            Assert.Equal(2, (int)board.timeScope, "time scope code");
            Assert.Equal(0, (int)board.userScope, "everyone");
            Assert.Equal(0, board.GetUserFilter().Length, "no user filter");
            Assert.Equal("Board: unnamed, title: unnamed, loading: False, ranks from: 1, count: 10, ranks on the board: 0, " +
                         "scores: 0, players: Global, period: AllTime, filtered players: 0", board.ToString(), "the board's text");
            board.SetMaxRange(uint.MaxValue);
            board.SetScores(new IScore[] { new Score("b", 1), new Score("b", 2) });
            board.SetTitle("Top");
            board.range = new CorvaEngine.SocialPlatforms.Range(5, 3);
            board.userScope = UserScope.FriendsOnly;
            board.timeScope = TimeScope.Today;
            Assert.Equal("Board: unnamed, title: Top, loading: False, ranks from: 5, count: 3, ranks on the board: 4294967295, " +
                         "scores: 2, players: FriendsOnly, period: Today, filtered players: 0", board.ToString(), "set");

            var achievement = new Achievement();
            Assert.Equal(0.0, achievement.percentCompleted, "no progress");
            Assert.Equal(DateTime.MinValue, achievement.lastReportedDate, "never reported");
            Assert.False(achievement.completed || achievement.hidden, "neither completed nor hidden");
            Assert.Equal("unnamed", achievement.id, "placeholder id");
            Assert.Equal(DateTime.MinValue, new Achievement("x", 10).lastReportedDate, "two-argument form");

            var user = new LocalUser();
            Assert.Equal("0", user.id, "placeholder id");
            Assert.Equal("Unknown user", user.userName, "placeholder name");
            Assert.False(user.authenticated || user.isFriend, "not signed in, no friend");
            Assert.Equal(UserState.Unknown, user.state, "state 3");
            Assert.Equal("0 | Unknown user | False | Unknown", user.ToString(), "the local user's text");
            user.SetAuthenticated(true);
            user.SetUserName("Cy");
            user.SetUserID("G:9");
            Assert.True(user.authenticated, "signed in");
            Assert.Equal("G:9 | Cy | False | Unknown", user.ToString(), "renamed");

            DateTime before = DateTime.Now;
            string text = new Score("b", -3).ToString();
            Assert.True(text.StartsWith("Rank: -1, value: -3, leaderboard: b, user: 0, date: "), text);
            DateTime stamped = DateTime.Parse(text.Substring(text.IndexOf("date: ") + 6), CultureInfo.InvariantCulture);
            Assert.True(stamped >= before.AddSeconds(-1) && stamped <= DateTime.Now.AddSeconds(1), "stamped now: " + text);
        }
    }
}
