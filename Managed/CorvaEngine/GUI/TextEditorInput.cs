// The text editor's event side: operations run by number, the key map shared by every editor
// (built once, 37 bindings), caret placement and word or line selection by pointer, drags that
// snap to words or lines, moving a selection to a drop caret, and drawing the field with its
// selection, the input method's composition text and the drop caret.
using System;
using System.Collections.Generic;

namespace CorvaEngine
{
    public partial class TextEditor
    {
        static Dictionary<Event, TextEditOp> s_Keyactions;

        // Test seam: when set, receives what DrawText would hand the style's selection drawing
        // (position, content, controlId, first, last, drawn as composition) instead.
        internal Action<Rect, GUIContent, int, int, int, bool> selectionDrawQuery;

        public bool Perform(TextEditOp operation)
        {
            switch (operation)
            {
                case TextEditOp.CaretLeft: CaretLeft(); break;
                case TextEditOp.CaretRight: CaretRight(); break;
                case TextEditOp.CaretUp: CaretUp(); break;
                case TextEditOp.CaretDown: CaretDown(); break;
                case TextEditOp.CaretLineStart: CaretLineStart(); break;
                case TextEditOp.CaretLineEnd: CaretLineEnd(); break;
                case TextEditOp.CaretTextStart: CaretTextStart(); break;
                case TextEditOp.CaretTextEnd: CaretTextEnd(); break;
                case TextEditOp.CaretVisualLineStart: CaretVisualLineStart(); break;
                case TextEditOp.CaretVisualLineEnd: CaretVisualLineEnd(); break;
                case TextEditOp.CaretWordLeft: CaretWordLeft(); break;
                case TextEditOp.CaretWordRight: CaretWordRight(); break;
                case TextEditOp.CaretParagraphForward: CaretParagraphForward(); break;
                case TextEditOp.CaretParagraphBackward: CaretParagraphBackward(); break;
                case TextEditOp.CaretNextWordEnd: CaretNextWordEnd(); break;
                case TextEditOp.CaretPreviousWordStart: CaretPreviousWordStart(); break;
                case TextEditOp.ExtendLeft: ExtendLeft(); break;
                case TextEditOp.ExtendRight: ExtendRight(); break;
                case TextEditOp.ExtendUp: ExtendUp(); break;
                case TextEditOp.ExtendDown: ExtendDown(); break;
                case TextEditOp.ExtendTextStart: ExtendTextStart(); break;
                case TextEditOp.ExtendTextEnd: ExtendTextEnd(); break;
                case TextEditOp.ExtendAroundVisualLineStart: ExtendAroundVisualLineStart(); break;
                case TextEditOp.ExtendAroundVisualLineEnd: ExtendAroundVisualLineEnd(); break;
                case TextEditOp.ExtendVisualLineStart: ExtendVisualLineStart(); break;
                case TextEditOp.ExtendVisualLineEnd: ExtendVisualLineEnd(); break;
                case TextEditOp.ExtendWordLeft: ExtendWordLeft(); break;
                case TextEditOp.ExtendWordRight: ExtendWordRight(); break;
                case TextEditOp.ExtendPreviousWordStart: ExtendPreviousWordStart(); break;
                case TextEditOp.ExtendNextWordEnd: ExtendNextWordEnd(); break;
                case TextEditOp.ExtendParagraphBackward: ExtendParagraphBackward(); break;
                case TextEditOp.ExtendParagraphForward: ExtendParagraphForward(); break;
                case TextEditOp.DeleteForward: return DeleteForward();
                case TextEditOp.DeleteBackward: return DeleteBackward();
                case TextEditOp.DeleteWordBackward: return DeleteWordBackward();
                case TextEditOp.DeleteWordForward: return DeleteWordForward();
                case TextEditOp.DeleteToLineStart: return DeleteToLineStart();
                case TextEditOp.Cut: return Cut();
                case TextEditOp.Copy: Copy(); break;
                case TextEditOp.Paste: return Paste();
                case TextEditOp.SelectAll: SelectAll(); break;
                case TextEditOp.SelectNone:
                    selectIndex = cursorIndex;
                    dropIndex = -1;
                    break;
                default:
                    Debug.Log("The text editor has no operation for " + operation);
                    break;
            }
            return false;
        }

        public bool HandleKey(Event e)
        {
            BuildKeyMap();
            m_KeyPass = true;
            m_Measured = false;
            try
            {
                return LookUpAndPerform(e);
            }
            finally
            {
                m_KeyPass = false;
                m_Measured = false;
            }
        }

        // Caps lock is left out of the lookup. No binding holds it, so a hit means the event has
        // none and its modifiers are neither read nor written; after a miss an event with caps lock
        // is looked up again without it, its modifiers put back after the operation.
        bool LookUpAndPerform(Event e)
        {
            TextEditOp operation;
            if (s_Keyactions.TryGetValue(e, out operation))
            {
                Perform(operation);
                ScrollToCaret();
                return true;
            }
            EventModifiers saved = e.modifiers;
            if ((saved & EventModifiers.CapsLock) == 0)
                return false;
            e.modifiers = saved & ~EventModifiers.CapsLock;
            if (!s_Keyactions.TryGetValue(e, out operation))
            {
                e.modifiers = saved;
                return false;
            }
            Perform(operation);
            e.modifiers = saved;
            ScrollToCaret();
            return true;
        }

        // The key descriptions of the 26 modified rows are listed in the assembly's README.
        static void BuildKeyMap()
        {
            if (s_Keyactions != null)
                return;
            s_Keyactions = new Dictionary<Event, TextEditOp>();
            BindKey("left", TextEditOp.CaretLeft);
            BindKey("right", TextEditOp.CaretRight);
            BindKey("up", TextEditOp.CaretUp);
            BindKey("down", TextEditOp.CaretDown);
            BindKey("#left", TextEditOp.ExtendLeft);
            BindKey("#right", TextEditOp.ExtendRight);
            BindKey("#up", TextEditOp.ExtendUp);
            BindKey("#down", TextEditOp.ExtendDown);
            BindKey("delete", TextEditOp.DeleteForward);
            BindKey("backspace", TextEditOp.DeleteBackward);
            BindKey("#backspace", TextEditOp.DeleteBackward);
            BindKey("home", TextEditOp.CaretVisualLineStart);
            BindKey("end", TextEditOp.CaretVisualLineEnd);
            BindKey("^left", TextEditOp.CaretWordLeft);
            BindKey("^right", TextEditOp.CaretWordRight);
            BindKey("^up", TextEditOp.CaretParagraphBackward);
            BindKey("^down", TextEditOp.CaretParagraphForward);
            BindKey("&left", TextEditOp.CaretPreviousWordStart);
            BindKey("&right", TextEditOp.CaretNextWordEnd);
            BindKey("&up", TextEditOp.CaretParagraphBackward);
            BindKey("&down", TextEditOp.CaretParagraphForward);
            BindKey("#^left", TextEditOp.ExtendPreviousWordStart);
            BindKey("#^right", TextEditOp.ExtendNextWordEnd);
            BindKey("#^up", TextEditOp.ExtendParagraphBackward);
            BindKey("#^down", TextEditOp.ExtendParagraphForward);
            BindKey("#home", TextEditOp.ExtendVisualLineStart);
            BindKey("#end", TextEditOp.ExtendVisualLineEnd);
            BindKey("^delete", TextEditOp.DeleteWordForward);
            BindKey("^backspace", TextEditOp.DeleteWordBackward);
            BindKey("#^backspace", TextEditOp.DeleteToLineStart);
            BindKey("^a", TextEditOp.SelectAll);
            BindKey("^x", TextEditOp.Cut);
            BindKey("^c", TextEditOp.Copy);
            BindKey("^v", TextEditOp.Paste);
            BindKey("#delete", TextEditOp.Cut);
            BindKey("^insert", TextEditOp.Copy);
            BindKey("#insert", TextEditOp.Paste);
        }

        static void BindKey(string key, TextEditOp operation)
        {
            s_Keyactions[Event.KeyboardEvent(key)] = operation;
        }

        // The index nearest a point of the field, in the text's own coordinates.
        int IndexUnder(Vector2 point) { return IndexAt(position, point + scrollOffset); }

        static bool ShiftHeld()
        {
            Event e = Event.current;
            return e != null && (e.modifiers & EventModifiers.Shift) != 0;
        }

        public void PlaceCaretAt(Vector2 point)
        {
            selectIndex = IndexUnder(point);
            if (!ShiftHeld())
                cursorIndex = selectIndex;
            SyncFocusAndClamp();
            ScrollToCaret();
        }

        public void PlaceDropCaretAt(Vector2 point)
        {
            dropIndex = IndexUnder(point);
            SyncFocusAndClamp();
            ScrollToCaret();
        }

        public bool PointIsOverSelection(Vector2 point)
        {
            int p = IndexUnder(point);
            return Mathf.Min(cursorIndex, selectIndex) < p && p < Mathf.Max(cursorIndex, selectIndex);
        }

        public void MoveSelectionToDropIndex()
        {
            if (dropIndex == -1)
                return;
            ClampBothIndices();
            string text = Text;
            int p = Clamp(dropIndex, text.Length);
            string s = SelectedText;
            Text = text.Insert(p, s);
            if (p < cursorIndex)
            {
                cursorIndex += s.Length;
                selectIndex += s.Length;
            }
            DeleteSelectedText();
            cursorIndex = selectIndex = Clamp(p, Length);
            ClearDropIndex();
            ScrollToCaret();
        }

        public void SelectWordAtCaret()
        {
            ClearDropIndex();
            selectIndex = cursorIndex;
            int n = Length;
            if (n == 0)
                return;
            int i = cursorIndex;
            if (i >= n)
                i = n - 1;
            if (i < 0)
                i = 0;
            cursorIndex = RunEnd(i, 1);
            selectIndex = RunEnd(i, -1);
            wordJustSelected = true;
            ScrollToCaret();
        }

        public void SelectLineAtCaret()
        {
            ClearDropIndex();
            string text = Text;
            int n = text.Length;
            if (cursorIndex >= 0 && cursorIndex < n)
            {
                int found = text.IndexOf('\n', cursorIndex);
                cursorIndex = found < 0 ? n : found + 1;
            }
            if (selectIndex != 0)
                selectIndex = LineStartAtOrBefore(selectIndex - 1);
            ScrollToCaret();
        }

        public void SetDragByUnits(bool on)
        {
            dragByUnits = on;
            dragOriginIndex = cursorIndex;
        }

        public void SetDragUnit(DragUnit unit) { dragUnit = unit; }

        public void DragSelectTo(Vector2 point)
        {
            int n = Length;
            int o = dragOriginIndex;
            int p = IndexUnder(point);
            if (!dragByUnits)
                cursorIndex = p;
            else if (dragUnit == DragUnit.Words)
            {
                if (p < o)
                {
                    cursorIndex = RunEnd(p, -1);
                    selectIndex = RunEnd(o, 1);
                }
                else
                {
                    if (p >= n)
                        p = n - 1;
                    cursorIndex = RunEnd(p, 1);
                    // From an origin at 0 there is no character before it: the run starts at 0.
                    selectIndex = o > 0 ? RunEnd(o - 1, -1) : 0;
                }
            }
            else
            {
                string text = Text;
                if (p < o)
                {
                    cursorIndex = p > 1 ? LineStartAtOrBefore(p - 2) : 0;
                    // The anchor is the line break ending the origin's line's predecessor; on the
                    // first line, or from beyond the end, it falls back to 0 and the last break.
                    int at = Math.Min(o, n - 1);
                    selectIndex = at >= 0 ? Math.Max(text.LastIndexOf('\n', at), 0) : 0;
                }
                else
                {
                    if (p < n)
                    {
                        int found = p + 1 < n ? text.IndexOf('\n', p + 1) : -1;
                        cursorIndex = found < 0 ? n : found + 1;
                    }
                    else
                        cursorIndex = n;
                    selectIndex = o > 1 ? LineStartAtOrBefore(o - 2) : 0;
                }
            }
            ScrollToCaret();
        }

        public void DrawText(string text)
        {
            string kept = content.text;
            if (text == null)
                text = "";
            int c = cursorIndex;
            string composition = Input.compositionString;
            bool composing = !string.IsNullOrEmpty(composition);
            if (composing)
            {
                int before = Clamp(cursorIndex, text.Length);
                int after = Math.Max(Clamp(selectIndex, text.Length), before);
                content.text = text.Substring(0, before) + composition + text.Substring(after);
                c += composition.Length;
            }
            else
                content.text = text;

            caretPixel = PixelAt(new Rect(0f, 0f, position.width, position.height), c);
            GUIStyle s = Style;
            Vector2 keptOffset = s.contentOffset;
            s.contentOffset = keptOffset - scrollOffset;
            s.clipOffset = scrollOffset;
            Input.compositionCursorPos = caretPixel + new Vector2(position.x, position.y + LineHeight) - scrollOffset;
            try
            {
                if (composing)
                    DrawSelection(s, cursorIndex, cursorIndex + composition.Length, true);
                else
                    DrawSelection(s, cursorIndex, selectIndex, false);
                if (dropIndex != -1 && selectionDrawQuery == null)
                    s.DrawCursor(position, content, controlId, dropIndex);
            }
            finally
            {
                s.contentOffset = keptOffset;
                s.clipOffset = Vector2.zero;
                content.text = kept;
            }
        }

        void DrawSelection(GUIStyle s, int first, int last, bool composition)
        {
            if (selectionDrawQuery != null)
                selectionDrawQuery(position, content, controlId, first, last, composition);
            else
                s.DrawWithTextSelection(position, content, controlId, first, last, composition);
        }
    }
}
