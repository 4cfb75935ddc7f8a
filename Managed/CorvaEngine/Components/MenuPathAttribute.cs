// A menu path and its ordering for a script class; nothing in the player reads it.
using System;

namespace CorvaEngine
{
    [AttributeUsage(AttributeTargets.Class, AllowMultiple = false)]
    public sealed class MenuPathAttribute : Attribute
    {
        public string menuName;
        public int order;

        public MenuPathAttribute(string menuName)
        {
            this.menuName = menuName;
            order = 0;
        }
    }
}
