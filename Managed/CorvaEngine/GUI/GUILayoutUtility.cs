// The state machine behind automatic layout: one layout cache per GUI owner and per window. On the
// layout event the calls of a pass build a tree of cells; the layout pass at its end measures and
// places it; on every later event of the frame the same calls walk the tree again and read their
// rectangles back in call order.
using System;
using System.Collections.Generic;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    internal static class GUILayoutUtility
    {
        internal sealed class LayoutCache
        {
            internal GUILayoutCellGroup activeGroup;
            internal ObjectStack groupStack;
            internal GUILayoutCellGroup windowGroups;

            internal LayoutCache()
            {
                activeGroup = new GUILayoutCellGroup();
                groupStack = new ObjectStack();
                groupStack.Push(activeGroup);
                windowGroups = new GUILayoutCellGroup();
            }
        }

        static readonly Dictionary<int, LayoutCache> s_OwnerCaches = new Dictionary<int, LayoutCache>();
        static readonly Dictionary<int, LayoutCache> s_WindowCaches = new Dictionary<int, LayoutCache>();
        // One object for the whole run; selecting a cache overwrites its three fields.
        static readonly LayoutCache s_Current = new LayoutCache();
        static readonly Rect s_PlaceholderRect = new Rect(0f, 0f, 1f, 1f);
        internal static GUIStyle s_SpacerStyle;

        internal static LayoutCache current { get { return s_Current; } }

        internal static LayoutCache SelectCache(int id, bool forWindow)
        {
            Dictionary<int, LayoutCache> caches = forWindow ? s_WindowCaches : s_OwnerCaches;
            LayoutCache cache;
            if (!caches.TryGetValue(id, out cache))
            {
                cache = new LayoutCache();
                caches[id] = cache;
            }
            s_Current.activeGroup = cache.activeGroup;
            s_Current.groupStack = cache.groupStack;
            s_Current.windowGroups = cache.windowGroups;
            return cache;
        }

        internal static void BeginOwnerLayout(int ownerId)
        {
            BeginLayout(SelectCache(ownerId, false));
        }

        internal static void BeginWindowLayout(int windowId, GUIStyle style, GUILayoutOption[] options)
        {
            LayoutCache cache = SelectCache(windowId, true);
            if (BeginLayout(cache))
            {
                GUILayoutCellGroup root = cache.activeGroup;
                root.style = style;
                root.windowId = windowId;
                if (options != null)
                    root.ApplyOptions(options);
            }
        }

        // True on the layout event, which starts a new tree.
        static bool BeginLayout(LayoutCache cache)
        {
            if (Event.current.type == EventType.Layout)
            {
                GUILayoutCellGroup root = NewRoot(cache.activeGroup);
                s_Current.activeGroup = cache.activeGroup = root;
                s_Current.groupStack.Clear();
                s_Current.groupStack.Push(root);
                s_Current.windowGroups = cache.windowGroups = NewRoot(cache.windowGroups);
                return true;
            }
            s_Current.activeGroup = cache.activeGroup;
            s_Current.groupStack = cache.groupStack;
            s_Current.windowGroups = cache.windowGroups;
            Rewind(cache);
            return false;
        }

        // The root of a cache's new tree: its last root, reset to a new group's state. Only the cache
        // holds its roots (window passes run on caches of their own, and the owner's selection is
        // saved and put back around them), and the last tree is never read once a layout event
        // begins the next one.
        static GUILayoutCellGroup NewRoot(GUILayoutCellGroup last)
        {
            if (last == null || last.GetType() != typeof(GUILayoutCellGroup))
                return new GUILayoutCellGroup();
            last.ResetToNew();
            return last;
        }

        // A pass on an ordinary event reads the tree from its start, even when no layout event
        // came between it and the last one.
        internal static void Rewind(LayoutCache cache)
        {
            cache.activeGroup.RewindCursor();
            cache.windowGroups.RewindCursor();
        }

        internal static GUILayoutCellGroup OpenGroup(GUIStyle style, GUILayoutOption[] options, Type groupType)
        {
            return Open(s_Current.activeGroup, style, options, groupType, "The layout's groups differ from the layout event's: no group was recorded here, on event ");
        }

        internal static void CloseGroup()
        {
            s_Current.groupStack.Pop();
            s_Current.activeGroup = (GUILayoutCellGroup)s_Current.groupStack.Peek();
        }

        // An area is a group of the cache's window groups, without options.
        internal static GUILayoutCellGroup OpenArea(GUIStyle style, Type groupType)
        {
            return Open(s_Current.windowGroups, style, null, groupType, "The layout's areas differ from the layout event's: no area was recorded here, on event ");
        }

        // The layout event (and a used one) records a new group in the parent; any other event takes
        // the one recorded there and reads it from its start. The group becomes the active one.
        static GUILayoutCellGroup Open(GUILayoutCellGroup parent, GUIStyle style, GUILayoutOption[] options, Type groupType, string mismatch)
        {
            GUILayoutCellGroup group;
            EventType type = Event.current.type;
            if (type == EventType.Layout || type == EventType.Used)
            {
                group = CreateGroup(groupType);
                group.style = style;
                if (options != null)
                    group.ApplyOptions(options);
                parent.AddCell(group);
            }
            else
            {
                group = parent.NextCell() as GUILayoutCellGroup;
                if (group == null)
                    throw new ArgumentException(mismatch + type);
                group.RewindCursor();
            }
            s_Current.groupStack.Push(group);
            s_Current.activeGroup = group;
            return group;
        }

        internal static GUILayoutCellGroup CreateGroup(Type groupType)
        {
            // The two kinds the layout makes every frame, without reflection.
            if (groupType == typeof(GUILayoutCellGroup))
                return new GUILayoutCellGroup();
            if (groupType == typeof(GUILayoutScrollCellGroup))
                return new GUILayoutScrollCellGroup();
            if (groupType == null || !groupType.IsSubclassOf(typeof(GUILayoutCellGroup)))
                throw new ArgumentException("A layout group must be a GUILayoutCellGroup or derive from it; " + groupType + " does not");
            return (GUILayoutCellGroup)Activator.CreateInstance(groupType, true);
        }

        internal static Rect ReserveRect(GUIContent content, GUIStyle style, GUILayoutOption[] options)
        {
            GUIUtility.CheckOnGUI();
            switch (Event.current.type)
            {
                case EventType.Layout:
                    if (style.isHeightDependentOnWidth)
                    {
                        s_Current.activeGroup.AddCell(new GUIWrappedTextEntry(style, content, options));
                    }
                    else
                    {
                        Vector2 size = style.CalcSize(content);
                        s_Current.activeGroup.AddCell(new GUILayoutCell(size.x, size.x, size.y, size.y, style, options));
                    }
                    return s_PlaceholderRect;
                case EventType.Used:
                    return s_PlaceholderRect;
                default:
                    return s_Current.activeGroup.NextCell().rect;
            }
        }

        internal static Rect ReserveRect(float width, float height, GUIStyle style, GUILayoutOption[] options)
        {
            switch (Event.current.type)
            {
                case EventType.Layout:
                    s_Current.activeGroup.AddCell(new GUILayoutCell(width, width, height, height, style, options));
                    return s_PlaceholderRect;
                case EventType.Used:
                    return s_PlaceholderRect;
                default:
                    return s_Current.activeGroup.NextCell().rect;
            }
        }

        // The style of spaces; never stretching sideways, whatever a caller set on it.
        internal static GUIStyle SpacerStyle()
        {
            if (s_SpacerStyle == null)
                s_SpacerStyle = new GUIStyle();
            s_SpacerStyle.stretchWidth = false;
            return s_SpacerStyle;
        }

        internal static void RunLayoutPass()
        {
            GUILayoutCellGroup root = s_Current.activeGroup;
            if (root.windowId == -1)
            {
                root.MeasureWidth();
                root.PlaceHorizontally(0f, Mathf.Min(Screen.width, root.maxWidth));
                root.MeasureHeight();
                root.PlaceVertically(0f, Mathf.Min(Screen.height, root.maxHeight));
            }
            else
            {
                LayoutStandaloneGroup(root);
            }
            LayoutAreaGroups(s_Current.windowGroups);
        }

        internal static void RunScreenLayoutPass()
        {
            GUILayoutCellGroup root = s_Current.activeGroup;
            root.MeasureWidth();
            root.PlaceHorizontally(0f, Screen.width);
            root.MeasureHeight();
            root.PlaceVertically(0f, Screen.height);
            LayoutAreaGroups(s_Current.windowGroups);
        }

        internal static void LayoutAreaGroups(GUILayoutCellGroup holder)
        {
            foreach (GUILayoutCell cell in holder.cells)
                LayoutStandaloneGroup((GUILayoutCellGroup)cell);
            holder.RewindCursor();
        }

        internal static void LayoutStandaloneGroup(GUILayoutCellGroup group)
        {
            if (!group.isWindow)
            {
                float min = group.minWidth, max = group.maxWidth;
                group.MeasureWidth();
                group.PlaceHorizontally(group.rect.x, Mathf.Clamp(group.maxWidth, min, max));
                min = group.minHeight;
                max = group.maxHeight;
                group.MeasureHeight();
                group.PlaceVertically(group.rect.y, Mathf.Clamp(group.maxHeight, min, max));
                return;
            }
            group.MeasureWidth();
            Rect r = Internal_GetWindowRect(group.windowId);
            group.PlaceHorizontally(r.x, Mathf.Clamp(r.width, group.minWidth, group.maxWidth));
            group.MeasureHeight();
            group.PlaceVertically(r.y, Mathf.Clamp(r.height, group.minHeight, group.maxHeight));
            MoveWindow(group.windowId, group.rect);
        }

        // The native window list's rectangles, which the layout of a window reads and moves.
        internal static void MoveWindow(int windowId, Rect r) { INTERNAL_CALL_Internal_MoveWindow(windowId, ref r); }

        internal static Rect Internal_GetWindowRect(int windowId)
        {
            Rect r;
            Internal_GetWindowRect(windowId, out r);
            return r;
        }

        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_GetWindowRect(int windowID, out Rect value);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void INTERNAL_CALL_Internal_MoveWindow(int windowID, ref Rect r);
    }
}
