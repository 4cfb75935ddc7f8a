// A script of the social platform: it uses GameCenterPlatform through ISocialPlatform only and
// notes what each of its callbacks receives, with the thread it ran on ("main" or "other").
using System;
using System.Collections.Generic;
using System.Text;
using System.Threading;
using CorvaEngine.SocialPlatforms;

namespace CorvaEngine.SocialPlatforms.GameCenter
{
    // A leaderboard of another platform.
    class ForeignBoard : ILeaderboard
    {
        public string id { get { return "foreign"; } set { } }
        public UserScope userScope { get { return UserScope.Global; } set { } }
        public Range range { get { return new Range(1, 10); } set { } }
        public TimeScope timeScope { get { return TimeScope.AllTime; } set { } }
    }

    public static class SocialScriptProbe
    {
        static readonly ISocialPlatform s_Platform = new GameCenterPlatform();
        static readonly List<string> s_Notes = new List<string>();
        static int s_MainThread;

        static void Note(string text)
        {
            lock (s_Notes)
                s_Notes.Add(text + (Thread.CurrentThread.ManagedThreadId == s_MainThread ? "@main" : "@other"));
        }

        static string Take()
        {
            lock (s_Notes)
            {
                string text = string.Join(",", s_Notes.ToArray());
                s_Notes.Clear();
                return text;
            }
        }

        static void Reset()
        {
            GameCenterPlatform.ResetForTests();
            s_MainThread = Thread.CurrentThread.ManagedThreadId;
            Take();
        }

        static string Scores(IScore[] scores)
        {
            StringBuilder text = new StringBuilder(scores.GetType().GetElementType().Name + "[" + scores.Length + "]");
            // Every element, whatever the array's own type.
            // Rank, value, board and player, as the score writes itself, without the date.
            foreach (IScore s in scores)
            {
                string shown = s.ToString();
                int date = shown.IndexOf(", date:", StringComparison.Ordinal);
                text.Append(" [").Append(date < 0 ? shown : shown.Substring(0, date)).Append("]");
            }
            return text.ToString();
        }

        static void Authenticate(bool readUserFirst)
        {
            s_Platform.Authenticate(readUserFirst ? s_Platform.localUser : null, ok => Note("authenticate " + ok));
        }

        static string LocalUser()
        {
            ILocalUser user = s_Platform.localUser;
            return user.userName + "|" + user.id + "|" + user.authenticated;
        }

        static void ReportScore(long value, string board) { s_Platform.ReportScore(value, board, ok => Note("report " + ok)); }
        static void LoadScores(string board) { s_Platform.LoadScores(board, scores => Note("scores " + Scores(scores))); }

        static void ReportProgress(string id, double progress)
        {
            s_Platform.ReportProgress(id, progress, ok => Note("progress " + ok));
        }

        static void LoadAchievements(string tag)
        {
            s_Platform.LoadAchievements(list =>
            {
                StringBuilder text = new StringBuilder("achievements(" + tag + ") " + list.GetType().GetElementType().Name + "[" + list.Length + "]");
                foreach (IAchievement a in list)
                    text.Append(" ").Append(a.id).Append(":").Append(a.percentCompleted.ToString(System.Globalization.CultureInfo.InvariantCulture));
                Note(text.ToString());
            });
        }

        static void LoadUsers(string tag)
        {
            s_Platform.LoadUsers(new[] { "G:2" }, users => Note("users(" + tag + ") " + users.GetType().GetElementType().Name + "[" + users.Length + "]"));
        }

        static void LoadUsersOf(string[] ids, string tag)
        {
            s_Platform.LoadUsers(ids, users => Note("users(" + tag + ") " + users.GetType().GetElementType().Name + "[" + users.Length + "]"));
        }

        // A board of the ID (null allowed) over the ranks given, loaded; its scores noted with the answer.
        static void LoadRange(string id, int from, int count, string tag)
        {
            ILeaderboard board = s_Platform.CreateLeaderboard();
            board.id = id;
            board.range = new Range(from, count);
            s_Platform.LoadScores(board, ok => Note("range(" + tag + ") " + ok + " " + BoardScores(board)));
        }

        static void LoadDescriptions(string tag)
        {
            s_Platform.LoadAchievementDescriptions(list => Note("descriptions(" + tag + ") " + list.GetType().GetElementType().Name + "[" + list.Length + "]"));
        }

        static void LoadFriends(string tag) { s_Platform.LoadFriends(null, ok => Note("friends(" + tag + ") " + ok)); }

        static ILeaderboard NewBoard(string id)
        {
            ILeaderboard board = s_Platform.CreateLeaderboard();
            board.id = id;
            return board;
        }

        static void LoadBoard(ILeaderboard board, string tag) { s_Platform.LoadScores(board, ok => Note("board(" + tag + ") " + ok)); }
        static bool Loading(ILeaderboard board) { return s_Platform.GetLoading(board); }
        static int Requests() { return GameCenterPlatform.RequestCount(); }
        // The scores and the local player's score the last load put into the board, which scripts
        // of this platform cannot read back.
        static string BoardScores(ILeaderboard board)
        {
            System.Reflection.BindingFlags flags = System.Reflection.BindingFlags.NonPublic | System.Reflection.BindingFlags.Instance;
            IScore[] scores = (IScore[])typeof(Leaderboard).GetField("m_Scores", flags).GetValue(board);
            IScore own = (IScore)typeof(Leaderboard).GetField("m_LocalUserScore", flags).GetValue(board);
            string ownText = Scores(new IScore[] { own });
            return Scores(scores) + " own" + ownText.Substring(ownText.IndexOf(' '));
        }

        static string ForeignBoardCalls()
        {
            string loading = s_Platform.GetLoading(new ForeignBoard()).ToString();
            try
            {
                s_Platform.LoadScores(new ForeignBoard(), ok => Note("foreign " + ok));
                return loading + " no exception";
            }
            catch (InvalidCastException)
            {
                return loading + " InvalidCastException";
            }
        }
    }
}
