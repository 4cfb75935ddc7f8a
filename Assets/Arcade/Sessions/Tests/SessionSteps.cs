// A session test's steps may yield other step sequences (a wait written once and used in several
// tests); the runner steps one sequence, so the nested ones are run in place.
using System.Collections;
using System.Collections.Generic;

namespace SessionTests
{
    public static class Steps
    {
        public static IEnumerator Nested(IEnumerator root)
        {
            Stack<IEnumerator> stack = new Stack<IEnumerator>();
            stack.Push(root);
            while (stack.Count > 0)
            {
                IEnumerator top = stack.Peek();
                if (!top.MoveNext())
                {
                    stack.Pop();
                    continue;
                }
                IEnumerator inner = top.Current as IEnumerator;
                if (inner != null)
                {
                    stack.Push(inner);
                    continue;
                }
                yield return top.Current;
            }
        }
    }
}
