// The automatic layout's cells and groups, which scripts do not see, built and read by name.
using System;
using System.Collections;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    // One cell or group of the layout.
    sealed class LayoutCell
    {
        const BindingFlags Instances = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;
        public readonly object cell;

        public LayoutCell(object cell) { this.cell = cell; }

        static Type Engine(string name) { return GuiInternals.EngineType(name); }

        public static LayoutCell Plain(float minW, float maxW, float minH, float maxH, GUIStyle style, params GUILayoutOption[] options)
        {
            return new LayoutCell(Activator.CreateInstance(Engine("GUILayoutCell"), Instances, null,
                                                           new object[] { minW, maxW, minH, maxH, style, options }, null));
        }

        public static LayoutCell Group(bool vertical, GUIStyle style, params LayoutCell[] children)
        {
            LayoutCell group = new LayoutCell(Activator.CreateInstance(Engine("GUILayoutCellGroup"), true));
            if (style != null)
                group.Set("style", style);
            group.Set("isVertical", vertical);
            foreach (LayoutCell child in children)
                group.Call("AddCell", child.cell);
            return group;
        }

        public static LayoutCell ScrollGroup(GUIStyle horizontalBar, GUIStyle verticalBar, params LayoutCell[] children)
        {
            LayoutCell group = new LayoutCell(Activator.CreateInstance(Engine("GUILayoutScrollCellGroup"), true));
            group.Set("horizontalBarStyle", horizontalBar);
            group.Set("verticalBarStyle", verticalBar);
            group.Set("placeAtOrigin", true);
            foreach (LayoutCell child in children)
                group.Call("AddCell", child.cell);
            return group;
        }

        public static LayoutCell Wrapped(GUIStyle style, GUIContent content, params GUILayoutOption[] options)
        {
            return new LayoutCell(Activator.CreateInstance(Engine("GUIWrappedTextEntry"), Instances, null, new object[] { style, content, options }, null));
        }

        // A space as the layout makes one.
        public static LayoutCell Space(float width, float height, params GUILayoutOption[] options)
        {
            GUIStyle spacer = (GUIStyle)GuiInternals.CallStatic(Engine("GUILayoutUtility"), "SpacerStyle", Type.EmptyTypes);
            return Plain(width, width, height, height, spacer, options);
        }

        public object Get(string name)
        {
            for (Type t = cell.GetType(); t != null; t = t.BaseType)
            {
                FieldInfo f = t.GetField(name, Instances | BindingFlags.DeclaredOnly);
                if (f != null)
                    return f.GetValue(cell);
                PropertyInfo p = t.GetProperty(name, Instances | BindingFlags.DeclaredOnly);
                if (p != null)
                    return p.GetValue(cell, null);
            }
            throw new MissingMemberException(cell.GetType().Name, name);
        }

        public void Set(string name, object value)
        {
            for (Type t = cell.GetType(); t != null; t = t.BaseType)
            {
                FieldInfo f = t.GetField(name, Instances | BindingFlags.DeclaredOnly);
                if (f != null)
                {
                    f.SetValue(cell, value);
                    return;
                }
                PropertyInfo p = t.GetProperty(name, Instances | BindingFlags.DeclaredOnly);
                if (p != null)
                {
                    p.SetValue(cell, value, null);
                    return;
                }
            }
            throw new MissingMemberException(cell.GetType().Name, name);
        }

        public object Call(string name, params object[] args)
        {
            try
            {
                return cell.GetType().GetMethod(name, Instances).Invoke(cell, args);
            }
            catch (TargetInvocationException e)
            {
                throw e.InnerException;
            }
        }

        public float F(string name) { return (float)Get(name); }
        public int I(string name) { return (int)Get(name); }
        public Rect rect { get { return (Rect)Get("rect"); } }
        public LayoutCell Child(int i) { return new LayoutCell(((IList)Get("cells"))[i]); }

        public void MeasureWidth() { Call("MeasureWidth"); }
        public void MeasureHeight() { Call("MeasureHeight"); }
        public void PlaceHorizontally(float x, float width) { Call("PlaceHorizontally", x, width); }
        public void PlaceVertically(float y, float height) { Call("PlaceVertically", y, height); }
        public void ApplyOptions(params GUILayoutOption[] options) { Call("ApplyOptions", new object[] { options }); }
        public RectOffset margin { get { return (RectOffset)Call("GetMargin"); } }

        public string Widths { get { return F("minWidth") + ".." + F("maxWidth") + " x" + I("stretchWidth"); } }
        public string Heights { get { return F("minHeight") + ".." + F("maxHeight") + " x" + I("stretchHeight"); } }
    }
}
