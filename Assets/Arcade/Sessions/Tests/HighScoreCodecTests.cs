// The high-score codecs without a machine: the default seven-byte layout and its seeded table, the
// base-40 initials, the Ostrak digit rows, and the change test, a shorter current list included.
using CorvaEngine;
using CorvaTests;

namespace SessionTests
{
    // A session whose machine table is an array: what it is given is kept.
    public class TableProbe : EmuGameBase
    {
        public byte[] table;

        public override void Start() { }
        public override void SetHighScoreTable(byte[] t) { table = t; }
        public override byte[] GetHighScoreTable() { return table; }
    }

    // A session whose set-up throws in the middle.
    public class ThrowingOstrak : RecordingOstrak
    {
        public override void SetupControlMask()
        {
            throw new System.InvalidOperationException("a step that fails");
        }
    }

    public static class HighScoreCodecTests
    {
        static HighScores.HighScoreEntry Entry(string name, uint score)
        {
            return new HighScores.HighScoreEntry(null, name, score);
        }

        [CorvaTest]
        public static void TheSeededTableCountsDownInHundredsWithTheInitialsInTurn()
        {
            TableProbe probe = new GameObject("TableProbe").AddComponent<TableProbe>();
            probe.highScoreEntryCount = 25;
            probe.WriteInitialHighScores();
            Assert.Equal(25 * 7, probe.table.Length, "25 entries of 7 bytes");
            HighScores.HighScoreEntry[] entries = probe.ReadHighScoreEntries();
            for (int i = 0; i < 25; ++i)
            {
                Assert.Equal((uint)(100 * (25 - i)), entries[i].score, "entry " + i);
                Assert.Equal(probe.defaultInitials[i % 10], entries[i].name, "entry " + i + "'s initials");
            }
            Assert.Equal(2500u, entries[0].score, "2500 first");
            // 2500 little-endian: C4 09 00 00, then the initials' bytes.
            Assert.Equal((byte)0xC4, probe.table[0], "the score's low byte first");
            Assert.Equal((byte)0x09, probe.table[1], "then its second byte");
            Assert.Equal((byte)probe.defaultInitials[0][0], probe.table[4], "the first initial at offset 4");
            CorvaEngine.Object.DestroyImmediate(probe.gameObject);
        }

        [CorvaTest]
        public static void Base40InitialsPackThreePositionsIntoTwoBytes()
        {
            char[] alphabet = " ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-!".ToCharArray();
            Assert.Equal(40, alphabet.Length, "forty characters");
            char[] name = { alphabet[1], alphabet[2], alphabet[3] };
            byte[] packed = new byte[2];
            EmuGameBase.EncodeBase40Initials(name, packed, alphabet);
            Assert.Equal((byte)0x06, packed[0], "1 x 1600 + 2 x 40 + 3 = 1683: high byte");
            Assert.Equal((byte)0x93, packed[1], "low byte");
            char[] back = new char[3];
            EmuGameBase.DecodeBase40Initials(back, new byte[] { 9, 0x06, 0x93 }, 1, alphabet);
            Assert.Equal("ABC", new string(back), "and back");
            byte[] untouched = { 7, 8 };
            Native.ClearCapturedLog();
            EmuGameBase.EncodeBase40Initials(new char[] { 'A', '#', 'C' }, untouched, alphabet);
            Assert.Equal((byte)7, untouched[0], "an initial outside the alphabet leaves the bytes");
            Assert.Equal((byte)8, untouched[1], "both of them");
        }

        [CorvaTest]
        public static void OstrakRowsAreSevenDecimalDigitsMostSignificantFirst()
        {
            SessionFixture.EnsureScene();
            GameObject holder = new GameObject("OstrakCodec");
            Ostrak session = holder.AddComponent<Ostrak>();
            byte[] table = new byte[21];
            table[7] = 0; table[8] = 0; table[9] = 1; table[10] = 2; table[11] = 3; table[12] = 4; table[13] = 5;
            Assert.Equal(12345u, session.DecodeHighScoreEntry(1, table).score, "0,0,1,2,3,4,5");
            Assert.Equal("", session.DecodeHighScoreEntry(1, table).name, "no initials");
            session.EncodeHighScoreEntry(Entry("XYZ", 12345678), 2, table);
            byte[] expected = { 2, 3, 4, 5, 6, 7, 8 };
            for (int k = 0; k < 7; ++k)
                Assert.Equal(expected[k], table[14 + k], "12345678 keeps 2345678: digit " + k);
            Assert.Equal((byte)5, table[13], "the row before is untouched");
            CorvaEngine.Object.DestroyImmediate(holder);
        }

        [CorvaTest]
        public static void TheChangeTestComparesEntriesAndTreatsOtherLengthsAsChanged()
        {
            TableProbe probe = new GameObject("TableProbe").AddComponent<TableProbe>();
            HighScores.HighScoreEntry[] three = { Entry("AAA", 30), Entry("BBB", 20), Entry("CCC", 10) };
            HighScores.HighScoreEntry[] same = { Entry("AAA", 30), Entry("BBB", 20), Entry("CCC", 10) };
            HighScores.HighScoreEntry[] renamed = { Entry("AAA", 30), Entry("BBX", 20), Entry("CCC", 10) };
            HighScores.HighScoreEntry[] rescored = { Entry("AAA", 30), Entry("BBB", 25), Entry("CCC", 10) };
            HighScores.HighScoreEntry[] extra = { Entry("AAA", 30), new HighScores.HighScoreEntry("x", "BBB", 20), Entry("CCC", 10) };
            HighScores.HighScoreEntry[] two = { Entry("AAA", 30), Entry("BBB", 20) };
            long score;
            Assert.False(probe.DetectNewHighScore(null, null, out score), "both absent");
            Assert.False(probe.DetectNewHighScore(three, same, out score), "equal lists, extra null on both sides");
            Assert.Equal(0L, score, "nothing to report");
            Assert.True(probe.DetectNewHighScore(three, renamed, out score), "a name differs");
            Assert.Equal(20L, score, "the current entry's score");
            Assert.True(probe.DetectNewHighScore(three, rescored, out score), "a score differs");
            Assert.Equal(25L, score, "the new score");
            Assert.True(probe.DetectNewHighScore(three, extra, out score), "extra differs");
            Assert.True(probe.DetectNewHighScore(two, three, out score), "a longer current list");
            Assert.Equal(10L, score, "its first entry beyond the stored ones");
            Assert.True(probe.DetectNewHighScore(three, two, out score), "a shorter current list");
            Assert.Equal(0L, score, "reports 0 rather than reading past its end");
            Assert.True(probe.DetectNewHighScore(null, two, out score), "nothing stored, a table now");
            CorvaEngine.Object.DestroyImmediate(probe.gameObject);
        }

        [CorvaTest]
        public static System.Collections.IEnumerator AFailingSetUpStepIdlesTheSessionAndStillRemovesThePopup()
        {
            SessionFixture.InstallRoms();
            Native.ClearCapturedLog();
            ThrowingOstrak session = SessionFixture.MakeSession<ThrowingOstrak>();
            yield return 4;
            Assert.True(session.loadingOverlay == null, "the popup goes");
            Assert.False(session.machineReady, "the session idles");
            Assert.Equal(0, session.framesRun, "no machine step");
            Assert.True(SessionFixture.LogContains("a step that fails"), "the exception is logged");
            SessionFixture.End(session);
        }
    }
}
