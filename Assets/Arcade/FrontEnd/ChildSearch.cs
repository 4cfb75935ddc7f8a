// Finding a named object anywhere below another: the cabinets and menus name their parts, at
// whatever depth their prefabs put them.
using CorvaEngine;

public static class ChildSearch
{
    // The first object of that name below root, depth first in child order; null when none is.
    public static Transform FindBelow(Transform root, string childName)
    {
        if (root == null)
            return null;
        for (int i = 0; i < root.childCount; ++i)
        {
            Transform child = root.GetChild(i);
            if (child.name == childName)
                return child;
            Transform deeper = FindBelow(child, childName);
            if (deeper != null)
                return deeper;
        }
        return null;
    }
}
