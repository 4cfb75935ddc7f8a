// The object stack the GUI nests in and the text tag.
using System;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class SupportClassTests
    {
        enum Colour { Red, Green }

        [CorvaTest]
        public static void SeventeenPushesGrowTheStackAndPopInReverse()
        {
            ObjectStack stack = new ObjectStack();
            Assert.Equal(0, stack.Count, "a new stack is empty");
            object[] pushed = new object[17];
            for (int i = 0; i < pushed.Length; ++i)
            {
                pushed[i] = new object();
                stack.Push(pushed[i]);
            }
            Assert.Equal(17, stack.Count);
            Assert.True(ReferenceEquals(pushed[16], stack.Peek()), "peek shows the last");
            for (int i = pushed.Length - 1; i >= 0; --i)
                Assert.True(ReferenceEquals(pushed[i], stack.Pop()), "pop " + i);
            Assert.Equal(0, stack.Count);
            Assert.Throws<InvalidOperationException>(() => stack.Pop(), "popping an empty stack");
        }

        [CorvaTest]
        public static void ATextTagReadsBackItsTextOrTheValuesName()
        {
            Assert.Equal("Green", new TextTag(Colour.Green).text);
            Assert.Equal("Passive", new TextTag(FocusType.Passive).text);
            Assert.Equal("words", new TextTag("words").text);
            Assert.True(new TextTag((string)null).text == null, "null reads null");
        }
    }
}
