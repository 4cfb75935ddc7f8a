// Animator.StringToHash against the CRC-32 of the name's UTF-8 bytes.
using CorvaEngine;

namespace CorvaTests.AnimationTests
{
    public static class NameHashTests
    {
        [CorvaTest]
        public static void TheCrc32OfTheCheckTextIsThePublishedValue()
        {
            // The check value every CRC-32 catalogue gives for this text.
            Assert.Equal(unchecked((int)0xCBF43926u), Animator.StringToHash("123456789"));
            Assert.Equal(unchecked((int)0xCBF43926u), Crc32.OfName("123456789"), "the test's own table");
        }

        [CorvaTest]
        public static void NamesHashAsTheirUtf8Bytes()
        {
            string[] names = {
                "Base Layer.Idle", "Speed", "a", " ", "Jump_2",
                "Gr\u00fc\u00dfe", "\u8d70\u308b", "emoji \ud83c\udfae", "\u00e9",
            };
            foreach (string name in names)
                Assert.Equal(Crc32.OfName(name), Animator.StringToHash(name), name);
        }

        [CorvaTest]
        public static void EmptyAndNullNamesHashToZero()
        {
            Assert.Equal(0, Animator.StringToHash(""));
            Assert.Equal(0, Animator.StringToHash(null));
        }
    }
}
