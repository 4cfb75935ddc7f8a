// The animator's value records read from the bytes the animator writes: each field at its place,
// the name tests against both state hashes, the loop flag as any non-zero value.
using CorvaEngine;

namespace CorvaTests.AnimationTests
{
    public static class AnimatorRecordTests
    {
        static int Hash(string name) { return Crc32.OfName(name); }

        static AnimatorStateInfo State(int loop)
        {
            return new ByteImage().Int(Hash("Idle")).Int(Hash("Base Layer.Idle")).Float(0.25f).Float(2.5f)
                .Int(Hash("Ground")).Int(loop).As<AnimatorStateInfo>();
        }

        [CorvaTest]
        public static void AStateIsNamedByEitherHash()
        {
            AnimatorStateInfo state = State(1);
            Assert.True(state.IsName("Idle"), "first hash");
            Assert.True(state.IsName("Base Layer.Idle"), "second hash");
            Assert.False(state.IsName("Run"), "another name");
            Assert.False(state.IsName("idle"), "names are case-sensitive");
            Assert.Equal(Hash("Base Layer.Idle"), state.nameHash, "nameHash is the second hash");
        }

        [CorvaTest]
        public static void AStatesFieldsComeInTheirOrder()
        {
            AnimatorStateInfo state = State(1);
            Assert.Equal(0.25f, state.normalizedTime);
            Assert.Equal(2.5f, state.length);
            Assert.Equal(Hash("Ground"), state.tagHash);
            Assert.True(state.IsTag("Ground"));
            Assert.False(state.IsTag("Idle"), "a name is not a tag");
        }

        [CorvaTest]
        public static void AnyNonZeroLoopValueLoops()
        {
            int[] values = { 0, 1, 2, -1, int.MinValue };
            foreach (int value in values)
                Assert.Equal(value != 0, State(value).loop, "loop " + value);
        }

        [CorvaTest]
        public static void ATransitionsHashesAndTime()
        {
            AnimatorTransitionInfo transition = new ByteImage().Int(Hash("Idle -> Run")).Int(Hash("Start Running"))
                .Float(0.75f).As<AnimatorTransitionInfo>();
            Assert.True(transition.IsName("Idle -> Run"));
            Assert.False(transition.IsName("Start Running"), "the user name is not the name");
            Assert.True(transition.IsUserName("Start Running"));
            Assert.False(transition.IsUserName("Idle -> Run"), "the name is not the user name");
            Assert.Equal(Hash("Idle -> Run"), transition.nameHash);
            Assert.Equal(Hash("Start Running"), transition.userNameHash);
            Assert.Equal(0.75f, transition.normalizedTime);
        }

        [CorvaTest]
        public static void AClipShareWithoutAClipHasItsWeight()
        {
            AnimationInfo info = new ByteImage().Int(0).Float(0.625f).As<AnimationInfo>();
            Assert.True((object)info.clip == null, "no clip for instance ID 0");
            Assert.Equal(0.625f, info.weight);
        }
    }
}
