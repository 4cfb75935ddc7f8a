// How often a call went through reflection because the engine could not convert its argument.
namespace CorvaEngine
{
    public static class SetupCoroutineProbe
    {
        public static int InvokeMemberCalls() { return SetupCoroutine.invokeMemberCalls; }
    }
}
