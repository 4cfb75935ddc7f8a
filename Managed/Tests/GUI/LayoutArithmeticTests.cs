// The layout's measuring and placing arithmetic on cells and groups built directly over real styles,
// one table per pass; each row's expected value is worked from the layout's rules in its comment.
using System;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class LayoutArithmeticTests
    {
        static GUIStyle Style(int margin, bool stretchWidth = false, bool stretchHeight = false)
        {
            GUIStyle style = new GUIStyle();
            style.margin = new RectOffset(margin, margin, margin, margin);
            style.stretchWidth = stretchWidth;
            style.stretchHeight = stretchHeight;
            return style;
        }

        static GUIStyle Padded(int left, int right, int top, int bottom)
        {
            GUIStyle style = Style(0);
            style.padding.left = left;
            style.padding.right = right;
            style.padding.top = top;
            style.padding.bottom = bottom;
            return style;
        }

        static GUIStyle Margins(int left, int right)
        {
            GUIStyle style = Style(0);
            style.margin = new RectOffset(left, right, 0, 0);
            return style;
        }

        // An option of any kind and value, as a script's reflection could make one.
        static GUILayoutOption Option(int kind, object value)
        {
            Type kinds = GuiInternals.EngineType("GUILayoutOptionKind");
            return (GUILayoutOption)Activator.CreateInstance(typeof(GUILayoutOption), BindingFlags.Instance | BindingFlags.NonPublic, null,
                                                             new object[] { Enum.ToObject(kinds, kind), value }, null);
        }

        static LayoutCell Fixed(float w, float h, GUIStyle style) { return LayoutCell.Plain(w, w, h, h, style); }

        [CorvaTest]
        public static void WidthsAreMeasuredFromTheChildrenMarginsAndPadding()
        {
            GUIStyle m4 = Style(4);
            LayoutCell empty = LayoutCell.Group(true, Padded(4, 6, 0, 0));
            empty.Set("stretchWidth", 7);
            LayoutCell row = LayoutCell.Group(false, GUIStyle.none, Fixed(50, 20, m4), Fixed(50, 20, m4));
            LayoutCell column = LayoutCell.Group(true, GUIStyle.none, LayoutCell.Plain(30, 30, 10, 10, Margins(2, 3)),
                                                 LayoutCell.Plain(50, 60, 10, 10, Margins(5, 1)));
            LayoutCell heightOption = LayoutCell.Group(false, GUIStyle.none, Fixed(50, 20, m4), Fixed(50, 20, m4));
            heightOption.ApplyOptions(GUILayout.Height(40));
            LayoutCell widthOption = LayoutCell.Group(false, GUIStyle.none, Fixed(50, 20, m4), Fixed(50, 20, m4));
            widthOption.ApplyOptions(Option(2, 10f));
            LayoutCell styled = LayoutCell.Group(false, Padded(2, 2, 0, 0), Fixed(50, 20, m4), Fixed(50, 20, m4));
            GUIStyle fixedStyle = Style(0);
            fixedStyle.fixedWidth = 77;
            LayoutCell fixedGroup = LayoutCell.Group(false, fixedStyle, Fixed(50, 20, m4));
            LayoutCell spaced = LayoutCell.Group(false, GUIStyle.none, Fixed(50, 20, m4), LayoutCell.Space(20, 0), Fixed(50, 20, m4));
            LayoutCell gapped = LayoutCell.Group(false, GUIStyle.none, Fixed(50, 20, Style(0)), Fixed(50, 20, Style(0)));
            gapped.ApplyOptions(Option(13, 5));
            var rows = new[]
            {
                // no children: min = max = padding 4 + 6, the stretch weight left as it was
                new { group = empty, widths = "10..10 x7", left = 0, why = "an empty group is its padding" },
                // 50 + max(4, 4) + 50; the outer margins 4 become the group's own; stretch 1 (the
                // empty style's flag, from its style) + 0 (children) + 1 (the flag again)
                new { group = row, widths = "104..104 x2", left = 4, why = "a style-less row collapses facing margins" },
                // max(30 + 5, 50 + 6) - (min(2, 5) + min(3, 1)); max(30 + 5, 60 + 6) - 3
                new { group = column, widths = "53..63 x2", left = 2, why = "a column takes its widest child less the common margins" },
                // a height option leaves the width pass as without it
                new { group = heightOption, widths = "104..104 x2", left = 4, why = "a height option does not change the width pass" },
                // a width option pads instead: max(0, 4) each side, 104 + 8; the option's max 10 is
                // not 0, so no stretch; max = max(10, 112)
                new { group = widthOption, widths = "112..112 x0", left = 0, why = "a width option pads by the children's margins" },
                // padding max(2, 4) each side; the style does not stretch
                new { group = styled, widths = "112..112 x0", left = 0, why = "a style pads by the larger of padding and margin" },
                new { group = fixedGroup, widths = "77..77 x0", left = 0, why = "a fixed width wins" },
                // the space keeps the margin before it: 50 + 20 + max(4, 4) + 50
                new { group = spaced, widths = "124..124 x2", left = 4, why = "spaces take no part in margins" },
                // 50 + 5 + 50 + 5, less one spacing
                new { group = gapped, widths = "105..105 x2", left = 0, why = "spacing between children" },
            };
            foreach (var r in rows)
            {
                r.group.MeasureWidth();
                Assert.Equal(r.widths, r.group.Widths, r.why);
                Assert.Equal(r.left, r.group.margin.left, r.why + ": own left margin");
            }
        }

        [CorvaTest]
        public static void RowsShareTheirWidthByRangeAndWeightAndRoundHalvesToEven()
        {
            GUIStyle plain = Style(0);
            LayoutCell three = LayoutCell.Group(false, GUIStyle.none, LayoutCell.Plain(10, 50, 5, 5, plain), LayoutCell.Plain(10, 50, 5, 5, plain),
                                                LayoutCell.Plain(10, 50, 5, 5, plain));
            three.MeasureWidth();
            // t = (100 - 30) / (150 - 30) = 0.5833; each 33.33 wide at 0, 33.33, 66.67
            three.PlaceHorizontally(0, 100);
            for (int i = 0; i < 3; ++i)
            {
                Assert.Equal(new[] { 0f, 33f, 67f }[i], three.Child(i).rect.x, "x of " + i);
                Assert.Equal(33f, three.Child(i).rect.width, "width of " + i);
            }
            // A flexible space (10000) beside a stretching 20-wide button (1): 10001 surplus.
            GUILayoutOption flexible = GUILayout.ExpandWidth(true);
            flexible.GetType().GetField("value", BindingFlags.Instance | BindingFlags.NonPublic).SetValue(flexible, 10000);
            LayoutCell button = LayoutCell.Plain(20, 20, 5, 5, Style(0, true));
            LayoutCell flexibleRow = LayoutCell.Group(false, GUIStyle.none, button, LayoutCell.Space(0, 0, flexible));
            flexibleRow.MeasureWidth();
            flexibleRow.PlaceHorizontally(0, 20 + 10001);
            Assert.Equal(new Rect(0, 0, 21, 0), button.rect, "the button's one share");
            Assert.Equal(new Rect(21, 0, 10000, 0), flexibleRow.Child(1).rect, "the space's 10000 shares");
            // A style's padding 2 against the first child's margin 4: it starts 4 in.
            LayoutCell padded = LayoutCell.Group(false, Padded(2, 2, 0, 0), Fixed(50, 5, Style(4)));
            padded.MeasureWidth();
            padded.PlaceHorizontally(10, 200);
            Assert.Equal(14f, padded.Child(0).rect.x, "x + max(2, 4)");
            // A styled column: left max(1, 3), width 100 - max(5, 3) - 3 = 92 clamped to 20..40.
            LayoutCell column = LayoutCell.Group(true, Padded(3, 3, 0, 0), LayoutCell.Plain(20, 40, 5, 5, Margins(1, 5)));
            column.MeasureWidth();
            column.PlaceHorizontally(0, 100);
            Assert.Equal(new Rect(3, 0, 40, 0), column.Child(0).rect);
            // A style-less column lends its children its own margin back: a stretching child with
            // margins 4 fills the column exactly.
            LayoutCell lending = LayoutCell.Group(true, GUIStyle.none, LayoutCell.Plain(20, 40, 5, 5, Style(4, true)));
            lending.MeasureWidth();
            lending.PlaceHorizontally(10, 100);
            Assert.Equal(new Rect(10, 0, 100, 0), lending.Child(0).rect);
            // Two margin-4 buttons in a style-less row are 4 apart.
            LayoutCell row = LayoutCell.Group(false, GUIStyle.none, Fixed(50, 5, Style(4)), Fixed(50, 5, Style(4)));
            row.MeasureWidth();
            row.PlaceHorizontally(0, 104);
            Assert.Equal(54f, row.Child(1).rect.x, "50 + max(4, 4)");
        }

        [CorvaTest]
        public static void HeightsAreMeasuredAndPlacedAsTheMirrorOfWidths()
        {
            GUIStyle m5 = Style(5);
            var rows = new[]
            {
                // 20 + max(5, 5) + 30, the outer margins 5 adopted
                new { group = LayoutCell.Group(true, GUIStyle.none, Fixed(10, 20, m5), Fixed(10, 30, m5)), heights = "55..55", top = 5,
                      why = "a column sums with collapsed margins" },
                // the tallest child, margins not added
                new { group = LayoutCell.Group(false, GUIStyle.none, Fixed(10, 20, m5), Fixed(10, 30, m5)), heights = "30..30", top = 5,
                      why = "a row takes its tallest child" },
                new { group = LayoutCell.Group(true, Padded(0, 0, 3, 4)), heights = "7..7", top = 0, why = "an empty group is its padding" },
            };
            foreach (var r in rows)
            {
                r.group.MeasureHeight();
                Assert.Equal(r.heights, r.group.F("minHeight") + ".." + r.group.F("maxHeight"), r.why);
                Assert.Equal(r.top, r.group.margin.top, r.why + ": own top margin");
            }
            // A width option leaves the height pass alone; a height option pads it: 55 + 5 + 5.
            LayoutCell widthOption = LayoutCell.Group(true, GUIStyle.none, Fixed(10, 20, m5), Fixed(10, 30, m5));
            widthOption.ApplyOptions(GUILayout.Width(100));
            widthOption.MeasureHeight();
            Assert.Equal("55..55 top 5", widthOption.F("minHeight") + ".." + widthOption.F("maxHeight") + " top " + widthOption.margin.top);
            LayoutCell heightOption = LayoutCell.Group(true, GUIStyle.none, Fixed(10, 20, m5), Fixed(10, 30, m5));
            heightOption.ApplyOptions(Option(4, 1f));
            heightOption.MeasureHeight();
            Assert.Equal("65..65 top 0", heightOption.F("minHeight") + ".." + heightOption.F("maxHeight") + " top " + heightOption.margin.top);

            GUIStyle plain = Style(0);
            LayoutCell three = LayoutCell.Group(true, GUIStyle.none, LayoutCell.Plain(5, 5, 10, 50, plain), LayoutCell.Plain(5, 5, 10, 50, plain),
                                                LayoutCell.Plain(5, 5, 10, 50, plain));
            three.MeasureHeight();
            three.PlaceVertically(0, 100);
            for (int i = 0; i < 3; ++i)
                Assert.Equal(new Rect(0, new[] { 0f, 33f, 67f }[i], 0, 33), three.Child(i).rect, "child " + i);
            // A row gives each child the full height, clamped to its range.
            LayoutCell row = LayoutCell.Group(false, GUIStyle.none, Fixed(10, 20, m5));
            row.MeasureHeight();
            row.PlaceVertically(0, 50);
            Assert.Equal(new Rect(0, 0, 0, 20), row.Child(0).rect);
            LayoutCell empty = LayoutCell.Group(true, GUIStyle.none);
            empty.PlaceVertically(5, 9);
            Assert.Equal(new Rect(0, 5, 0, 9), empty.rect, "an empty group stores its place");
        }

        [CorvaTest]
        public static void OptionsSetSizesAndWeightsAndRefuseWrongValues()
        {
            var made = new[]
            {
                new { option = GUILayout.Width(12), kind = 0, value = (object)12f },
                new { option = GUILayout.Height(3), kind = 1, value = (object)3f },
                new { option = GUILayout.MaxWidth(8), kind = 3, value = (object)8f },
                new { option = GUILayout.ExpandWidth(false), kind = 6, value = (object)0 },
                new { option = GUILayout.ExpandHeight(true), kind = 7, value = (object)1 },
            };
            foreach (var m in made)
            {
                Assert.Equal(m.kind, Convert.ToInt32(m.option.GetType().GetField("kind", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(m.option)));
                Assert.Equal(m.value, m.option.GetType().GetField("value", BindingFlags.Instance | BindingFlags.NonPublic).GetValue(m.option));
            }
            GUIStyle stretching = Style(0, true, true);
            LayoutCell cell = LayoutCell.Plain(10, 10, 10, 10, stretching);
            Assert.Equal("10..10 x1", cell.Widths, "a stretching style");
            cell.ApplyOptions(GUILayout.ExpandWidth(false));
            Assert.Equal("10..10 x0", cell.Widths, "ExpandWidth(false) switches stretching off");
            // Kinds 8 to 12 and unknown kinds change nothing.
            LayoutCell untouched = LayoutCell.Plain(10, 20, 30, 40, stretching);
            untouched.ApplyOptions(Option(8, 1f), Option(10, "x"), Option(12, null), Option(99, 5f));
            Assert.Equal("10..20 x1 30..40 x1", untouched.Widths + " " + untouched.Heights);
            // A maximum below an earlier minimum lowers the minimum and stops stretching.
            LayoutCell lowered = LayoutCell.Plain(0, 0, 0, 0, stretching);
            lowered.ApplyOptions(Option(2, 50f), GUILayout.MaxWidth(30));
            Assert.Equal("30..30 x0", lowered.Widths);
            // Sizes that are not finite read as 0.
            LayoutCell wild = LayoutCell.Plain(5, 5, 5, 5, stretching);
            wild.ApplyOptions(GUILayout.Width(float.NaN), GUILayout.Height(float.PositiveInfinity));
            Assert.Equal("0..0 x0 0..0 x0", wild.Widths + " " + wild.Heights);
            Assert.Throws<InvalidCastException>(() => LayoutCell.Plain(5, 5, 5, 5, stretching).ApplyOptions(Option(0, 5)), "an int where a float belongs");
            Assert.Throws<InvalidCastException>(() => LayoutCell.Plain(5, 5, 5, 5, stretching).ApplyOptions(Option(6, 1f)), "a float where an int belongs");
        }

        [CorvaTest]
        public static void AScrollGroupMeasuresItsContentFreelyAndReportsASmallMinimum()
        {
            GUIStyle vBar = Style(0);
            vBar.fixedWidth = 15;
            vBar.margin.left = 1;
            GUIStyle hBar = Style(0);
            hBar.fixedHeight = 15;
            hBar.margin.top = 1;
            LayoutCell view = LayoutCell.ScrollGroup(hBar, vBar, Fixed(600, 50, Style(0)));
            view.Set("needsVerticalBar", true);
            view.MeasureWidth();
            Assert.Equal(32f, view.F("minWidth"), "at most 32 to the parent");
            Assert.Equal(600f, view.F("measuredMinWidth"));
            // 300 - (15 + 1) = 284 < 600: a horizontal bar, the content at its own 600.
            view.PlaceHorizontally(0, 300);
            Assert.True((bool)view.Get("needsHorizontalBar"), "horizontal bar");
            Assert.Equal(600f, view.F("clientWidth"));
            Assert.Equal(300f, view.rect.width, "the view keeps its width");
            LayoutCell optioned = LayoutCell.ScrollGroup(hBar, vBar, Fixed(600, 50, Style(0)));
            optioned.ApplyOptions(Option(2, 100f));
            optioned.MeasureWidth();
            Assert.Equal(100f, optioned.F("minWidth"), "a minimum option replaces the 32");
            // 500 high in 200: the vertical bar shows up only when heights are placed, and the
            // widths are placed again with its 16 taken off: 300 - 16.
            LayoutCell tall = LayoutCell.ScrollGroup(hBar, vBar, Fixed(200, 500, Style(0)));
            tall.MeasureWidth();
            tall.PlaceHorizontally(0, 300);
            Assert.Equal(300f, tall.F("clientWidth"), "no bar foreseen");
            tall.MeasureHeight();
            Assert.Equal(32f, tall.F("minHeight"));
            tall.PlaceVertically(0, 200);
            Assert.Equal(284f, tall.F("clientWidth"), "placed again for the vertical bar");
            Assert.Equal(500f, tall.F("clientHeight"));
            Assert.Equal(new Rect(0, 0, 300, 200), tall.rect);
        }

        [CorvaTest]
        public static void AWrappedEntryKeepsAFixedHeightAndOtherwiseFollowsItsText()
        {
            GUIStyle wrapping = new GUIStyle();
            wrapping.wordWrap = true;
            GUIContent words = new GUIContent("several words that wrap at a narrow width");
            LayoutCell fixedEntry = LayoutCell.Wrapped(wrapping, words, GUILayout.Height(40));
            foreach (float width in new[] { 40f, 400f })
            {
                fixedEntry.PlaceHorizontally(0, width);
                fixedEntry.MeasureHeight();
                Assert.Equal("40..40", fixedEntry.F("minHeight") + ".." + fixedEntry.F("maxHeight"), "at width " + width);
            }
            LayoutCell minimum = LayoutCell.Wrapped(wrapping, words, Option(4, 5f));
            float narrow = wrapping.CalcHeight(words, 60), wide = wrapping.CalcHeight(words, 600);
            Assert.True(narrow > wide && wide > 5, "the text wraps at 60: " + narrow + " against " + wide);
            minimum.PlaceHorizontally(0, 60);
            minimum.MeasureHeight();
            Assert.Equal(5f, minimum.F("minHeight"), "the option's minimum");
            Assert.Equal(narrow, minimum.F("maxHeight"), "the text's height at 60");
            minimum.PlaceHorizontally(0, 600);
            minimum.MeasureHeight();
            Assert.Equal(wide, minimum.F("maxHeight"), "the text's height at 600");
            // Widths come from the style's narrowest and widest sensible widths.
            float min, max;
            wrapping.CalcMinMaxWidth(words, out min, out max);
            LayoutCell free = LayoutCell.Wrapped(wrapping, words);
            free.MeasureWidth();
            Assert.Equal(min + ".." + max, free.F("minWidth") + ".." + free.F("maxWidth"));
        }
        [CorvaTest]
        public static void CachesAreKeptPerOwnerAndWindowAndCurrentKeepsItsIdentity()
        {
            Type utility = GuiInternals.EngineType("GUILayoutUtility");
            Func<int, bool, object> select = (id, forWindow) =>
                GuiInternals.CallStatic(utility, "SelectCache", new[] { typeof(int), typeof(bool) }, id, forWindow);
            object current = GuiInternals.StaticProperty(utility, "current");
            Func<object, string, object> field = (o, name) => o.GetType().GetField(name, BindingFlags.Instance | BindingFlags.NonPublic).GetValue(o);
            object owner = select(-7001, false);
            object window = select(-7001, true);
            Assert.False(ReferenceEquals(owner, window), "an owner and a window of one ID have caches of their own");
            Assert.True(ReferenceEquals(field(current, "activeGroup"), field(window, "activeGroup")), "current takes the selected cache's tree");
            Assert.True(ReferenceEquals(owner, select(-7001, false)), "the same cache again");
            Assert.True(ReferenceEquals(field(current, "activeGroup"), field(owner, "activeGroup")) &&
                        ReferenceEquals(field(current, "groupStack"), field(owner, "groupStack")) &&
                        ReferenceEquals(field(current, "windowGroups"), field(owner, "windowGroups")), "its three fields restored");
            Assert.True(ReferenceEquals(current, GuiInternals.StaticProperty(utility, "current")), "current is one object");
            // The spacer style never stretches sideways, whatever was set on it in between.
            GUIStyle spacer = (GUIStyle)GuiInternals.CallStatic(utility, "SpacerStyle", Type.EmptyTypes);
            spacer.stretchWidth = true;
            Assert.False(((GUIStyle)GuiInternals.CallStatic(utility, "SpacerStyle", Type.EmptyTypes)).stretchWidth);
            Assert.True(ReferenceEquals(spacer, GuiInternals.CallStatic(utility, "SpacerStyle", Type.EmptyTypes)), "one spacer style");
            // Only group types make groups.
            Assert.Throws<ArgumentException>(() => GuiInternals.CallStatic(utility, "CreateGroup", new[] { typeof(Type) }, typeof(GUILayoutOption)));
            Assert.Throws<ArgumentException>(() => GuiInternals.CallStatic(utility, "CreateGroup", new[] { typeof(Type) }, GuiInternals.EngineType("GUILayoutCell")));
            Assert.Equal("GUILayoutScrollCellGroup", GuiInternals.CallStatic(utility, "CreateGroup", new[] { typeof(Type) },
                                                                              GuiInternals.EngineType("GUILayoutScrollCellGroup")).GetType().Name);
        }
    
        // Every instance field of a group, its base's included, as a value to compare: the cell
        // list by its cells, a RectOffset by its edges, a style by reference.
        static string FieldText(object group, FieldInfo field)
        {
            object value = field.GetValue(group);
            if (value is System.Collections.ICollection)
                return "cells " + ((System.Collections.ICollection)value).Count;
            RectOffset offset = value as RectOffset;
            if (offset != null)
                return "edges " + offset.left + " " + offset.right + " " + offset.top + " " + offset.bottom;
            if (value is GUIStyle)
                return ReferenceEquals(value, GUIStyle.none) ? "style none" : "another style";
            return value == null ? "null" : value.ToString();
        }

        // A layout event takes its cache's last root again, reset: the reset group must be the new
        // group the constructor makes, field for field (any field added later included), however
        // the last layout left it: another style with margins and stretch, options, cells, a
        // window's settings and measured sizes.
        [CorvaTest]
        public static void AResetRootIsANewGroupFieldForField()
        {
            const BindingFlags own = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic | BindingFlags.DeclaredOnly;
            LayoutCell fresh = LayoutCell.Group(true, null);
            LayoutCell used = LayoutCell.Group(false, Style(3, true, true), Fixed(10, 20, Style(1)), Fixed(5, 5, Style(0)));
            used.Call("ApplyOptions", (object)new GUILayoutOption[] { GUILayout.Width(50), GUILayout.ExpandHeight(true), Option(13, 4) });
            used.Set("isWindow", true);
            used.Set("windowId", 12);
            used.Set("cursor", 2);
            used.Set("rect", new Rect(1, 2, 3, 4));
            used.Call("MeasureWidth");
            used.Call("MeasureHeight");
            used.Call("ResetToNew");
            int compared = 0;
            for (Type t = fresh.cell.GetType(); t != null && t != typeof(object); t = t.BaseType)
                foreach (FieldInfo field in t.GetFields(own))
                {
                    Assert.Equal(FieldText(fresh.cell, field), FieldText(used.cell, field), t.Name + "." + field.Name + " after the reset");
                    ++compared;
                }
            Assert.True(compared >= 20, "the group's fields and its cell's were all compared (" + compared + ")");
        }
}
}
