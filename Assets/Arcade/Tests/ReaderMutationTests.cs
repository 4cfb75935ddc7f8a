// The managed readers of outside input against mutated seeds: the feed XML reader with the feed's
// attribute and element look-ups, the two JSON codecs (the bridges' and the kit's, both of its
// readers), and the stored high-score tables. A fixed generator mutates each reader's seeds a fixed
// number of times; every reader refuses by its answer (null, false), so any exception fails the test,
// as does a reader whose whole run takes longer than its bound (a reader that is slow on some input
// would let a small hostile text stall the frame).
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.Text;
using CorvaEngine;
using CorvaTests;
using Vantrel;

namespace ArcadeTests
{
    public static class ReaderMutationTests
    {
        const int kMutationsPerReader = 3000;
        const double kBoundSeconds = 20.0;

        // xorshift32: the same mutants in every run, so a failure names the mutant that repeats it.
        sealed class Mutator
        {
            uint m_State;
            readonly string[] m_Seeds;
            // Characters the readers give meaning to, and some they must take as plain text.
            const string kAlphabet = "<>/?!-=\"' \t\n\r[]{}:,.\\u0123456789eE+-tfnrulsa#&;\u00e9\ud83d\ude00\ufffd\u0000";

            const string kRuns = "[{<\"\\ 9-";

            public Mutator(uint seed, string[] seeds)
            {
                m_State = seed == 0 ? 1u : seed;
                m_Seeds = seeds;
            }

            public int Next(int bound)
            {
                m_State ^= m_State << 13;
                m_State ^= m_State >> 17;
                m_State ^= m_State << 5;
                return bound <= 0 ? 0 : (int)(m_State % (uint)bound);
            }

            char RandomChar()
            {
                return Next(4) == 0 ? (char)Next(0x10000) : kAlphabet[Next(kAlphabet.Length)];
            }

            // One to four edits of one seed: a character changed, inserted or deleted, a range
            // repeated or deleted, a cut, or a piece of another seed spliced in.
            public string Mutant()
            {
                StringBuilder text = new StringBuilder(m_Seeds[Next(m_Seeds.Length)]);
                int edits = 1 + Next(4);
                for (int e = 0; e < edits; e++)
                {
                    int at = Next(text.Length + 1);
                    switch (Next(7))
                    {
                    case 0:
                        if (at < text.Length)
                            text[at] = RandomChar();
                        break;
                    case 1:
                        text.Insert(at, RandomChar());
                        break;
                    case 2:
                        if (at < text.Length)
                            text.Remove(at, 1 + Next(Math.Min(16, text.Length - at)));
                        break;
                    case 3:
                    {
                        int length = Next(Math.Min(64, text.Length - at) + 1);
                        string piece = text.ToString(at, length);
                        int times = 1 + Next(8);
                        for (int k = 0; k < times; k++)
                            text.Insert(at, piece);
                        break;
                    }
                    case 4:
                        text.Length = at;
                        break;
                    case 5:
                    {
                        string other = m_Seeds[Next(m_Seeds.Length)];
                        int from = Next(other.Length + 1);
                        text.Insert(at, other.Substring(from, Next(other.Length - from + 1)));
                        break;
                    }
                    default:
                        // Deep nesting and long runs: the readers bound the first and must be quick on both.
                        text.Insert(at, new string(kRuns[Next(kRuns.Length)], 1 + Next(600)));
                        break;
                    }
                }
                return text.ToString();
            }
        }

        static void Run(string reader, uint seed, string[] seeds, Action<string> read)
        {
            Mutator mutator = new Mutator(seed, seeds);
            Stopwatch clock = Stopwatch.StartNew();
            for (int i = 0; i < kMutationsPerReader; i++)
            {
                string mutant = i < seeds.Length ? seeds[i] : mutator.Mutant();
                try
                {
                    read(mutant);
                }
                catch (Exception error)
                {
                    Assert.True(false, reader + ": mutant " + i + " of seed " + seed + " raised " + error.GetType().Name +
                        ": " + error.Message + " (text \"" + Shown(mutant) + "\")");
                }
            }
            double seconds = clock.Elapsed.TotalSeconds;
            Assert.True(seconds < kBoundSeconds, reader + ": " + kMutationsPerReader + " mutants took " + seconds + " s");
        }

        static string Shown(string text)
        {
            string cut = text.Length > 200 ? text.Substring(0, 200) + "..." : text;
            StringBuilder shown = new StringBuilder();
            foreach (char c in cut)
                shown.Append(c < 32 || c > 126 ? "\\u" + ((int)c).ToString("x4") : c.ToString());
            return shown.ToString();
        }

        static readonly string[] kFeedSeeds =
        {
            "<?xml version=\"1.0\"?><corvaFeed><posters><PLeft><picture>http://127.0.0.1:1/left.png</picture>" +
                "<link>https://www.example.org/1</link></PLeft></posters><displays><Screen rate=\"2.5\">" +
                "<picture>http://127.0.0.1:1/a.png</picture><picture>http://127.0.0.1:1/b.png</picture></Screen>" +
                "</displays><storedText>x</storedText></corvaFeed>",
            "<corvaFeed><promotions version=\"3\"><promo key=\"k1\" portrait=\"http://h/p.png\" landscape=\"http://h/l.png\" " +
                "occasion0=\"true\" eligibility=\"Once\" link=\"https://h/\"/><!-- a comment --><promo key=\"k2\"/>" +
                "</promotions><switches promotionsEnabled=\"false\"/></corvaFeed>",
            "<a><b><c>text &amp; more</c></b><d/></a>",
        };

        static readonly string[] kJsonSeeds =
        {
            "{\"name\": \"Ostrak\", \"scores\": [1, 2.5, -3e2, true, false, null], \"nested\": {\"a\": [\"\\u00e9\\n\\\"\"]}}",
            "[\"ABC\", 2500, \"DEF\", 2400, \"\", 0]",
            "{\"player\": {\"alias\": \"Ana\", \"id\": \"P:17\", \"friends\": []}, \"count\": 12345678901234567890}",
        };

        [CorvaTest]
        public static void TheFeedReaderTakesMutatedFeedsWithoutRaising()
        {
            Run("the feed XML reader", 0x5eed0001u, kFeedSeeds, text =>
            {
                FlatXmlParser.Element root = new FlatXmlParser(text).Parse();
                Assert.True(root != null, "a document for every text");
                Stack<FlatXmlParser.Element> left = new Stack<FlatXmlParser.Element>();
                left.Push(root);
                while (left.Count > 0)
                {
                    FlatXmlParser.Element element = left.Pop();
                    TextureFileCache.ElementName(element.text);
                    TextureFileCache.FirstText(element);
                    if (element.kind == FlatXmlParser.ElementKind.StartTag || element.kind == FlatXmlParser.ElementKind.EmptyTag)
                        TextureFileCache.ParseAttributes(element);
                    foreach (FlatXmlParser.Element child in element.children)
                        left.Push(child);
                }
            });
        }

        [CorvaTest]
        public static void TheJsonCodecsTakeMutatedTextsWithoutRaising()
        {
            Run("the bridges' JSON codec", 0x5eed0002u, kJsonSeeds, text =>
            {
                object value = JsonCodec.Decode(text);
                if (value != null)
                    JsonCodec.Encode(value);
            });
            Run("the kit's JSON reader", 0x5eed0003u, kJsonSeeds, text =>
            {
                object value;
                if (JsonText.TryRead(text, out value) && value != null)
                    JsonText.Write(value);
            });
            Run("the kit's plain JSON reader", 0x5eed0004u, kJsonSeeds, text => PlainJsonParser.Decode(text));
        }

        [CorvaTest]
        public static void TheStoredHighScoreReaderTakesMutatedTablesWithoutRaising()
        {
            string[] seeds =
            {
                "[\"ABC\",2500,\"DEF\",2400,\"GHI\",2300]",
                "[\"A\",0,\"\",4294967295]",
                "[]",
            };
            int read = 0;
            Run("the stored high-score reader", 0x5eed0005u, seeds, text =>
            {
                HighScores.HighScoreEntry[] entries = EmuGameBase.ParseStoredHighScores(text, "mutation");
                if (entries == null)
                    return;
                read++;
                foreach (HighScores.HighScoreEntry entry in entries)
                    Assert.True(entry.name != null, "every entry read has a name");
            });
            Assert.True(read >= seeds.Length, "the seeds themselves are read");
            // A stored text past the limit is refused before it is decoded.
            Assert.True(EmuGameBase.ParseStoredHighScores(new string('[', EmuGameBase.MaxStoredHighScoreText + 1), "mutation") == null,
                "a text past the limit");
        }
    }
}
