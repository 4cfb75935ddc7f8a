// A tracker class no other test adds, so that adding it makes the engine look its methods up afresh.
namespace ZindoraTests
{
    public class PlainTracker : ZindoraPlugin.ZindoraTracker
    {
    }
}
