// The engine's exception: every constructor but the serialization one marks it with HResult
// 0x80004003; the serialization one keeps what was saved.
using System;
using System.IO;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using CorvaEngine;

namespace CorvaTests.LoggingTests
{
    public static class CorvaExceptionTests
    {
        const int Expected = unchecked((int)0x80004003);

        [CorvaTest]
        public static void ConstructorsSetTheEnginesResult()
        {
            var inner = new InvalidOperationException("inner");
            var cases = new[] {
                new { e = new CorvaException(), message = (string)null, inner = (Exception)null },
                new { e = new CorvaException("words"), message = "words", inner = (Exception)null },
                new { e = new CorvaException("words", inner), message = "words", inner = (Exception)inner },
            };
            foreach (var c in cases)
            {
                Assert.Equal(Expected, c.e.HResult, "HResult of '" + c.e.Message + "'");
                if (c.message != null)
                    Assert.Equal(c.message, c.e.Message, "message");
                Assert.True(c.e.InnerException == c.inner, "inner exception of '" + c.e.Message + "'");
            }
            string fixedMessage = new CorvaException().Message;
            Assert.True(fixedMessage.Trim().Length > 0 && fixedMessage.Length <= 31, "a short fixed message: " + fixedMessage);
        }

        // An engine exception saved with another HResult.
        [Serializable]
        sealed class Marked : CorvaException
        {
            public Marked() : base("saved") { HResult = 5; }
            Marked(SerializationInfo info, StreamingContext context) : base(info, context) {}
        }

        [CorvaTest]
        public static void DeserialisingKeepsTheSavedResult()
        {
            var saved = new Marked();
            var formatter = new BinaryFormatter();
            var stream = new MemoryStream();
            formatter.Serialize(stream, saved);
            stream.Position = 0;
            var restored = (CorvaException)formatter.Deserialize(stream);
            Assert.Equal("saved", restored.Message, "message");
            Assert.Equal(5, restored.HResult, "HResult as saved");
        }
    }
}
