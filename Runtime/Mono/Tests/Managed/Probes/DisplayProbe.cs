// The last display list the shell sent, and how many it has sent.
namespace CorvaEngine
{
    public static class DisplayProbe
    {
        static int TakeRecreateCalls()
        {
            int calls = Display.recreateCalls;
            Display.recreateCalls = 0;
            return calls;
        }

        static int ListLength() { return Display.lastList.Length; }

        static long ListEntry(int index) { return Display.lastList[index].ToInt64(); }
    }
}
