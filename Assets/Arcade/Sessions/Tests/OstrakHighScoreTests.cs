// The Ostrak session's high scores in the preferences: the first run seeds (clears) the machine's
// table and stores what the demo's games leave in it, the next run writes it back and stores nothing
// when nothing changed, and stored values that are not what the session wrote never stop the start.
using System.Collections;
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    public static class OstrakHighScoreTests
    {
        const string kKey = TicketTracker.AnonymousPlayerId + "Ostrak_HighScores";

        static IEnumerator Session(System.Action<RecordingOstrak> atStart, int runToTick, System.Action<RecordingOstrak> atEnd)
        {
            SessionFixture.InstallRoms();
            SessionFixture.EnsureTracker();
            RecordingOstrak session = SessionFixture.MakeSession<RecordingOstrak>();
            for (int frame = 0; frame < 10 && (session.loadingOverlay != null || !session.machineReady); ++frame)
                yield return null;
            Assert.True(session.machineReady, "the session starts");
            if (atStart != null)
                atStart(session);
            for (int frame = 0; frame < 400 && SessionFixture.Ticks() < runToTick; ++frame)
                yield return null;
            if (atEnd != null)
                atEnd(session);
            SessionFixture.End(session);
        }

        [CorvaTest]
        public static IEnumerator TheFirstRunClearsTheTableAndStoresTheDemosScoresTheSecondStoresNothing()
        {
            PlayerPrefs.DeleteKey(kKey);
            IEnumerator first = Session(s =>
            {
                int[] rows = SessionFixture.TableScores();
                Assert.Equal(0, rows[0] + rows[1] + rows[2], "run 1 starts on the cleared table");
                Assert.Equal(3, s.storedHighScores.Length, "the machine's view of it is kept");
            }, 262, null);
            while (first.MoveNext())
                yield return first.Current;
            Assert.Equal("[\"\", 2960, \"\", 1480, \"\", 0]", PlayerPrefs.GetString(kKey, "none"), "the demo's table is stored");

            // The same list with other spacing: a second store would write the compact form.
            PlayerPrefs.SetString(kKey, "[ \"\" , 2960 , \"\" , 1480 , \"\" , 0 ]");
            IEnumerator second = Session(s =>
            {
                int[] rows = SessionFixture.TableScores();
                Assert.Equal(2960, rows[0], "run 2 shows the stored table from its first frames");
                Assert.Equal(1480, rows[1], "row 2");
                Assert.Equal(0, rows[2], "row 3");
            }, 262, s =>
            {
                int[] rows = SessionFixture.TableScores();
                Assert.Equal(2960, rows[0], "the demo's scores were listed already");
                Assert.Equal(1480, rows[1], "row 2 unchanged");
            });
            while (second.MoveNext())
                yield return second.Current;
            Assert.Equal("[ \"\" , 2960 , \"\" , 1480 , \"\" , 0 ]", PlayerPrefs.GetString(kKey, "none"),
                         "nothing changed, nothing stored");
            PlayerPrefs.DeleteKey(kKey);
        }

        // Stored text -> the machine's rows after the set-up, and whether the end of the session stores.
        struct StoredCase
        {
            public string stored;
            public int row0, row1, row2;
            public bool storesAtEnd;
            public StoredCase(string stored, int row0, int row1, int row2, bool storesAtEnd)
            {
                this.stored = stored;
                this.row0 = row0;
                this.row1 = row1;
                this.row2 = row2;
                this.storesAtEnd = storesAtEnd;
            }
        }

        [CorvaTest]
        public static IEnumerator StoredValuesThatAreNotTheSessionsNeverStopTheStart()
        {
            StoredCase[] cases =
            {
                // Absent: the seeded (cleared) table.
                new StoredCase("not json", 0, 0, 0, false),
                new StoredCase("{\"a\":1}", 0, 0, 0, false),
                new StoredCase("[5,\"AAA\"]", 0, 0, 0, false),
                new StoredCase("[\"AAA\",-3]", 0, 0, 0, false),
                new StoredCase("[\"AAA\",1.5]", 0, 0, 0, false),
                // A short list is padded with the seeded entries for the machine and counts as changed.
                new StoredCase("[\"AB\",777]", 777, 200, 100, true),
                new StoredCase("[]", 300, 200, 100, true),
                // Digits above the seventh are dropped by the table's layout; names play no part.
                new StoredCase("[\"ABCDEF\",12345678,\"\",5,\"X\",4]", 2345678, 5, 4, true),
                // An odd element at the end is ignored.
                new StoredCase("[\"A\",9,\"B\",8,\"C\",7,\"D\"]", 9, 8, 7, true),
            };
            foreach (StoredCase c in cases)
            {
                PlayerPrefs.SetString(kKey, c.stored);
                int[] rows = null;
                IEnumerator run = Session(s => { rows = SessionFixture.TableScores(); }, 0, null);
                while (run.MoveNext())
                    yield return run.Current;
                Assert.Equal(c.row0, rows[0], c.stored + ": row 1");
                Assert.Equal(c.row1, rows[1], c.stored + ": row 2");
                Assert.Equal(c.row2, rows[2], c.stored + ": row 3");
                string after = PlayerPrefs.GetString(kKey, "none");
                if (c.storesAtEnd)
                    Assert.NotEqual(c.stored, after, c.stored + ": the session stores the machine's table");
                else
                    Assert.Equal(c.stored, after, c.stored + ": an unreadable value is left as it was");
            }
            PlayerPrefs.DeleteKey(kKey);
        }
    }
}
