// The editing state behind one text field: the text (in a content), caret and anchor as UTF-16
// indices, the field's rectangle and style, focus tracking, the scroll offset that keeps the caret
// in view, a one-level undo snapshot, and the caret, extending, deleting, clipboard and word
// operations. Only U+000A ends a line. The key map, pointer, drag and drawing side is in
// TextEditorInput.cs.
using System;

namespace CorvaEngine
{
    public partial class TextEditor
    {
        public enum DragUnit : byte
        {
            Words = 0,
            Lines = 1,
        }

        public enum CharClass
        {
            WordChar = 0,
            Symbol = 1,
            WhiteSpace = 3,
        }

        public TouchScreenKeyboard onScreenKeyboard;
        public GUIContent content = new GUIContent();
        public GUIStyle style = GUIStyle.none;
        public string undoText;
        public int cursorIndex;
        public int selectIndex;
        public int controlId;
        public Rect position;
        public bool multiline;
        public bool isPasswordField;
        public bool hasFocus;
        public Vector2 scrollOffset = Vector2.zero;
        public bool textChanged;
        public Vector2 caretPixel;
        public Vector2 selectPixel;
        public bool dragByUnits;
        public int dragOriginIndex;
        public DragUnit dragUnit;
        public bool wordJustSelected;
        public int dropIndex = -1;
        public int undoCursorIndex;
        public int undoSelectIndex;

        // Test seam: when set, these answer the style's pixel and index queries, its line height
        // and the content's size (width, height for a width), so the editing logic can be checked
        // apart from text measuring. The padding is always the style's own.
        internal Func<Rect, GUIContent, int, Vector2> pixelQuery;
        internal Func<Rect, GUIContent, Vector2, int> indexQuery;
        internal Func<float> lineHeightQuery;
        internal Func<GUIContent, float, Vector2> sizeQuery;

        public TextEditor() { }

        GUIStyle Style { get { return style ?? GUIStyle.none; } }

        // The edited text; a null text reads as empty.
        string Text
        {
            get { return content.text ?? ""; }
            set { content.text = value; }
        }

        int Length { get { return Text.Length; } }

        Vector2 PixelAt(Rect rect, int index)
        {
            if (pixelQuery != null)
                return pixelQuery(rect, content, index);
            return Style.GetCursorPixelPosition(rect, content, index);
        }

        int IndexAt(Rect rect, Vector2 point)
        {
            if (indexQuery != null)
                return indexQuery(rect, content, point);
            return Style.GetCursorStringIndex(rect, content, point);
        }

        float LineHeight { get { return lineHeightQuery != null ? lineHeightQuery() : Style.lineHeight; } }

        float ContentWidth()
        {
            return sizeQuery != null ? sizeQuery(content, 0f).x : Style.CalcSize(content).x;
        }

        float ContentHeight(float width)
        {
            return sizeQuery != null ? sizeQuery(content, width).y : Style.CalcHeight(content, width);
        }

        // Focus and bookkeeping.

        public void ClearDropIndex() { dropIndex = -1; }

        public void GainFocus()
        {
            if (multiline)
                cursorIndex = selectIndex = 0;
            else
                SelectAll();
            hasFocus = true;
        }

        public void LoseFocus()
        {
            hasFocus = false;
            scrollOffset = Vector2.zero;
        }

        public void SyncFocusAndClamp()
        {
            int keyboard = GUIUtility.keyboardControl;
            if (hasFocus && controlId != keyboard)
                LoseFocus();
            if (!hasFocus && controlId == keyboard)
                GainFocus();
            int length = Length;
            cursorIndex = Clamp(cursorIndex, length);
            selectIndex = Clamp(selectIndex, length);
            if (dropIndex > length)
                dropIndex = length;
        }

        static int Clamp(int index, int length)
        {
            if (index < 0)
                return 0;
            return index > length ? length : index;
        }

        public bool HasSelection { get { return cursorIndex != selectIndex; } }

        // Clamped at 0 as well as at the length: a word drag from index 0 can leave the anchor at -1,
        // and the substring would raise.
        void ClampBothIndices()
        {
            int length = Length;
            cursorIndex = Clamp(cursorIndex, length);
            selectIndex = Clamp(selectIndex, length);
        }

        public string SelectedText
        {
            get
            {
                ClampBothIndices();
                if (cursorIndex == selectIndex)
                    return "";
                int start = Math.Min(cursorIndex, selectIndex);
                return Text.Substring(start, Math.Max(cursorIndex, selectIndex) - start);
            }
        }

        public void SaveUndoState()
        {
            undoText = content.text;
            undoCursorIndex = cursorIndex;
            undoSelectIndex = selectIndex;
        }

        public void RestoreUndoState()
        {
            content.text = undoText;
            cursorIndex = undoCursorIndex;
            selectIndex = undoSelectIndex;
            ScrollToCaret();
        }

        public void CapturePixelPositions()
        {
            caretPixel = PixelAt(position, cursorIndex);
            selectPixel = PixelAt(position, selectIndex);
        }

        public int VisualLineStart(int index)
        {
            Vector2 p = PixelAt(position, index);
            p.x = 0f;
            return IndexAt(position, p);
        }

        public int VisualLineEnd(int index)
        {
            Vector2 p = PixelAt(position, index);
            p.x += 5000f;
            return IndexAt(position, p);
        }

        // What a scroll pass measures: the caret's pixel, the padding's edges, the content's size
        // and the line height. Within one key, HandleKey's pass follows the operation's own with the
        // same caret, text, rectangle and style, and so measures the same values: the second reuses
        // the first's (its arithmetic, which is not idempotent below a pixel, runs again).
        bool m_KeyPass;
        bool m_Measured;
        int m_MeasuredIndex;
        Rect m_MeasuredPosition;
        GUIContent m_MeasuredContent;
        string m_MeasuredText;
        GUIStyle m_MeasuredStyle;
        Vector2 m_MeasuredCaret;
        int m_LeftEdge, m_RightEdge, m_TopEdge, m_BottomEdge;
        float m_ContentWidth, m_ContentHeight, m_LineHeight;

        // Test seam: when set, every pass measures, as if each were the only one of its key.
        internal bool measureEveryPass;

        bool MeasuresHold(GUIStyle s)
        {
            return m_KeyPass && m_Measured && !measureEveryPass && m_MeasuredIndex == cursorIndex &&
                   SameRect(m_MeasuredPosition, position) && ReferenceEquals(m_MeasuredContent, content) &&
                   ReferenceEquals(m_MeasuredText, content.text) && ReferenceEquals(m_MeasuredStyle, s);
        }

        static bool SameRect(Rect a, Rect b)
        {
            return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
        }

        void Measure(GUIStyle s)
        {
            m_MeasuredCaret = PixelAt(new Rect(0f, 0f, position.width, position.height), cursorIndex);
            // The edges in one internal call: this runs after every key.
            s.padding.GetEdges(out m_LeftEdge, out m_RightEdge, out m_TopEdge, out m_BottomEdge);
            m_ContentWidth = ContentWidth();
            m_ContentHeight = ContentHeight(position.width);
            m_LineHeight = LineHeight;
            m_MeasuredIndex = cursorIndex;
            m_MeasuredPosition = position;
            m_MeasuredContent = content;
            m_MeasuredText = content.text;
            m_MeasuredStyle = s;
            m_Measured = m_KeyPass;
        }

        public void ScrollToCaret()
        {
            GUIStyle s = Style;
            if (!MeasuresHold(s))
                Measure(s);
            caretPixel = m_MeasuredCaret;
            // The padded rectangle's sides as the padding's Remove works them out, in single
            // precision, one edge at a time.
            float innerWidth = (float)((float)(position.width - m_LeftEdge) - m_RightEdge);
            float innerHeight = (float)((float)(position.height - m_TopEdge) - m_BottomEdge);
            float left = m_LeftEdge, top = m_TopEdge, bottom = m_BottomEdge;
            float contentWidth = m_ContentWidth;
            float contentHeight = m_ContentHeight;
            float lineHeight = m_LineHeight;
            Vector2 offset = scrollOffset;

            if (contentWidth < position.width)
                offset.x = 0f;
            else
            {
                if (caretPixel.x + 1f > offset.x + innerWidth)
                    offset.x = caretPixel.x - innerWidth;
                if (caretPixel.x < offset.x + left)
                    offset.x = caretPixel.x - left;
            }

            if (contentHeight < innerHeight)
                offset.y = 0f;
            else
            {
                if (caretPixel.y + lineHeight > offset.y + innerHeight + top)
                    offset.y = caretPixel.y - innerHeight - top + lineHeight;
                if (caretPixel.y < offset.y + top)
                    offset.y = caretPixel.y - top;
            }

            if (offset.y > 0f && contentHeight - offset.y < innerHeight)
                offset.y = contentHeight - innerHeight - top - bottom;
            if (offset.y < 0f)
                offset.y = 0f;
            scrollOffset = offset;
        }

        public void ScrollToCaretIfChanged()
        {
            if (!textChanged)
                return;
            ScrollToCaret();
            textChanged = false;
        }

        // Editing.

        public bool DeleteSelectedText()
        {
            ClampBothIndices();
            if (cursorIndex == selectIndex)
                return false;
            int start = Math.Min(cursorIndex, selectIndex);
            int end = Math.Max(cursorIndex, selectIndex);
            string text = Text;
            Text = text.Substring(0, start) + text.Substring(end);
            cursorIndex = selectIndex = start;
            ClearDropIndex();
            return true;
        }

        public void ReplaceSelectedText(string replace)
        {
            if (replace == null)
                replace = "";
            DeleteSelectedText();
            string text = Text;
            int at = Clamp(cursorIndex, text.Length);
            Text = text.Insert(at, replace);
            cursorIndex = selectIndex = at + replace.Length;
            ClearDropIndex();
            ScrollToCaret();
            textChanged = true;
        }

        public void InsertCharacter(char c) { ReplaceSelectedText(c.ToString()); }

        public bool DeleteForward()
        {
            if (HasSelection)
            {
                DeleteSelectedText();
                return true;
            }
            if (cursorIndex >= 0 && cursorIndex < Length)
            {
                Text = Text.Remove(cursorIndex, 1);
                return true;
            }
            return false;
        }

        public bool DeleteBackward()
        {
            if (HasSelection)
            {
                DeleteSelectedText();
                return true;
            }
            if (cursorIndex > 0 && cursorIndex <= Length)
            {
                Text = Text.Remove(cursorIndex - 1, 1);
                cursorIndex = selectIndex = cursorIndex - 1;
                ClearDropIndex();
                return true;
            }
            return false;
        }

        public bool DeleteWordBackward()
        {
            if (HasSelection)
            {
                DeleteSelectedText();
                return true;
            }
            int p = PreviousWordStart(cursorIndex);
            if (p == cursorIndex || cursorIndex > Length || p < 0)
                return false;
            Text = Text.Remove(p, cursorIndex - p);
            cursorIndex = selectIndex = p;
            return true;
        }

        public bool DeleteWordForward()
        {
            if (HasSelection)
            {
                DeleteSelectedText();
                return true;
            }
            if (cursorIndex < 0 || cursorIndex >= Length)
                return false;
            int e = NextWordEnd(cursorIndex);
            Text = Text.Remove(cursorIndex, e - cursorIndex);
            return true;
        }

        public bool DeleteToLineStart()
        {
            if (HasSelection)
            {
                DeleteSelectedText();
                return true;
            }
            if (cursorIndex < 0 || cursorIndex > Length)
                return false;
            int s = LineStartBefore(cursorIndex);
            if (s == cursorIndex)
                return false;
            Text = Text.Remove(s, cursorIndex - s);
            cursorIndex = selectIndex = s;
            return true;
        }

        // One past the last line feed before index, or 0.
        int LineStartBefore(int index)
        {
            if (index <= 0)
                return 0;
            return Text.LastIndexOf('\n', index - 1) + 1;
        }

        public bool ClipboardHasText() { return !string.IsNullOrEmpty(GUIUtility.systemCopyBuffer); }

        public void Copy()
        {
            if (!HasSelection || isPasswordField)
                return;
            GUIUtility.systemCopyBuffer = SelectedText;
        }

        public bool Cut()
        {
            if (isPasswordField)
                return false;
            Copy();
            return DeleteSelectedText();
        }

        public bool Paste()
        {
            string s = GUIUtility.systemCopyBuffer;
            if (string.IsNullOrEmpty(s))
                return false;
            ReplaceSelectedText(s);
            return true;
        }

        public void SelectAll()
        {
            cursorIndex = 0;
            selectIndex = Length;
            ClearDropIndex();
        }

        public void SelectNone()
        {
            selectIndex = cursorIndex;
            ClearDropIndex();
        }

        // Caret operations.

        int SelectionStart { get { return Math.Min(cursorIndex, selectIndex); } }
        int SelectionEnd { get { return Math.Max(cursorIndex, selectIndex); } }

        void CollapseToMin() { cursorIndex = selectIndex = SelectionStart; }
        void CollapseToMax() { cursorIndex = selectIndex = SelectionEnd; }

        public void CaretLeft()
        {
            if (HasSelection)
                CollapseToMin();
            else
            {
                cursorIndex = Math.Max(cursorIndex - 1, 0);
                selectIndex = cursorIndex;
            }
            ClearDropIndex();
            ScrollToCaret();
        }

        public void CaretRight()
        {
            ClearDropIndex();
            if (HasSelection)
                CollapseToMax();
            else
            {
                cursorIndex = cursorIndex + 1;
                SyncFocusAndClamp();
                selectIndex = cursorIndex;
            }
            ScrollToCaret();
        }

        public void CaretUp()
        {
            CollapseToMax();
            CapturePixelPositions();
            caretPixel.y -= 1f;
            cursorIndex = selectIndex = IndexAt(position, caretPixel);
            if (cursorIndex <= 0)
                ClearDropIndex();
            ScrollToCaret();
        }

        public void CaretDown()
        {
            CollapseToMin();
            CapturePixelPositions();
            caretPixel.y += LineHeight + 5f;
            cursorIndex = selectIndex = IndexAt(position, caretPixel);
            if (cursorIndex == Length)
                ClearDropIndex();
            ScrollToCaret();
        }

        public void CaretLineStart()
        {
            int from = Clamp(SelectionStart, Length);
            int found = from > 0 ? Text.LastIndexOf('\n', from - 1) : -1;
            if (found >= 0)
            {
                cursorIndex = selectIndex = found + 1;
                return;
            }
            cursorIndex = selectIndex = 0;
            ScrollToCaret();
        }

        public void CaretLineEnd()
        {
            int from = Clamp(SelectionEnd, Length);
            int found = Text.IndexOf('\n', from);
            if (found >= 0)
            {
                cursorIndex = selectIndex = found;
                return;
            }
            cursorIndex = selectIndex = Length;
            ScrollToCaret();
        }

        public void CaretTextStart()
        {
            cursorIndex = selectIndex = 0;
            ScrollToCaret();
        }

        public void CaretTextEnd()
        {
            cursorIndex = selectIndex = Length;
            ScrollToCaret();
        }

        public void CaretVisualLineStart()
        {
            cursorIndex = selectIndex = VisualLineStart(SelectionStart);
            ScrollToCaret();
        }

        public void CaretVisualLineEnd()
        {
            cursorIndex = selectIndex = VisualLineEnd(SelectionEnd);
            ScrollToCaret();
        }

        public void CaretWordLeft()
        {
            cursorIndex = SelectionStart;
            cursorIndex = selectIndex = PreviousWordStartPlain(cursorIndex);
            ScrollToCaret();
        }

        public void CaretWordRight()
        {
            cursorIndex = SelectionEnd;
            cursorIndex = selectIndex = NextWordEndPlain(cursorIndex);
            ClearDropIndex();
            ScrollToCaret();
        }

        public void CaretParagraphForward()
        {
            cursorIndex = SelectionEnd;
            int length = Length;
            if (cursorIndex < length)
                cursorIndex = selectIndex = LineFeedAtOrAfter(cursorIndex + 1);
            ScrollToCaret();
        }

        public void CaretParagraphBackward()
        {
            cursorIndex = SelectionStart;
            if (cursorIndex > 1)
                cursorIndex = selectIndex = LineStartAtOrBefore(cursorIndex - 2);
            else
                cursorIndex = selectIndex = 0;
            ScrollToCaret();
        }

        public void CaretNextWordEnd()
        {
            ClearDropIndex();
            if (HasSelection)
            {
                CaretRight();
                return;
            }
            cursorIndex = selectIndex = NextWordEnd(cursorIndex);
            ScrollToCaret();
        }

        public void CaretPreviousWordStart()
        {
            ClearDropIndex();
            if (HasSelection)
            {
                CaretLeft();
                return;
            }
            cursorIndex = selectIndex = PreviousWordStart(cursorIndex);
            ScrollToCaret();
        }

        // The first line feed at or after from, or the length.
        int LineFeedAtOrAfter(int from)
        {
            string text = Text;
            if (from >= text.Length)
                return text.Length;
            int found = text.IndexOf('\n', Math.Max(from, 0));
            return found < 0 ? text.Length : found;
        }

        // One past the last line feed at or before at, or 0.
        int LineStartAtOrBefore(int at)
        {
            string text = Text;
            if (at < 0 || text.Length == 0)
                return 0;
            if (at >= text.Length)
                at = text.Length - 1;
            return text.LastIndexOf('\n', at) + 1;
        }

        // Selection-extending operations.

        public void ExtendLeft()
        {
            if (wordJustSelected && cursorIndex > selectIndex)
                Swap();
            wordJustSelected = false;
            cursorIndex = Math.Max(cursorIndex - 1, 0);
            ScrollToCaret();
        }

        public void ExtendRight()
        {
            if (wordJustSelected && cursorIndex < selectIndex)
                Swap();
            wordJustSelected = false;
            cursorIndex = Math.Min(cursorIndex + 1, Length);
            ScrollToCaret();
        }

        void Swap()
        {
            int t = cursorIndex;
            cursorIndex = selectIndex;
            selectIndex = t;
        }

        public void ExtendUp()
        {
            CapturePixelPositions();
            caretPixel.y -= 1f;
            cursorIndex = IndexAt(position, caretPixel);
            ScrollToCaret();
        }

        public void ExtendDown()
        {
            CapturePixelPositions();
            caretPixel.y += LineHeight + 5f;
            cursorIndex = IndexAt(position, caretPixel);
            ScrollToCaret();
        }

        public void ExtendTextStart()
        {
            cursorIndex = 0;
            ScrollToCaret();
        }

        public void ExtendTextEnd()
        {
            cursorIndex = Length;
            ScrollToCaret();
        }

        public void ExtendVisualLineStart()
        {
            ClearDropIndex();
            cursorIndex = VisualLineStart(cursorIndex);
            ScrollToCaret();
        }

        public void ExtendVisualLineEnd()
        {
            ClearDropIndex();
            cursorIndex = VisualLineEnd(cursorIndex);
            ScrollToCaret();
        }

        public void ExtendAroundVisualLineStart()
        {
            ClearDropIndex();
            if (cursorIndex < selectIndex)
                cursorIndex = VisualLineStart(cursorIndex);
            else
            {
                int old = cursorIndex;
                cursorIndex = VisualLineStart(selectIndex);
                selectIndex = old;
            }
            ScrollToCaret();
        }

        public void ExtendAroundVisualLineEnd()
        {
            ClearDropIndex();
            if (cursorIndex > selectIndex)
                cursorIndex = VisualLineEnd(cursorIndex);
            else
            {
                int old = cursorIndex;
                cursorIndex = VisualLineEnd(selectIndex);
                selectIndex = old;
            }
            ScrollToCaret();
        }

        public void ExtendWordRight()
        {
            ClearDropIndex();
            int anchor = selectIndex;
            selectIndex = cursorIndex;
            CaretWordRight();
            selectIndex = anchor;
            if (cursorIndex < anchor)
            {
                cursorIndex = Math.Min(cursorIndex, anchor);
                return;
            }
            ScrollToCaret();
        }

        public void ExtendWordLeft()
        {
            ClearDropIndex();
            int anchor = selectIndex;
            selectIndex = cursorIndex;
            CaretWordLeft();
            selectIndex = anchor;
            if (cursorIndex > anchor)
            {
                cursorIndex = Math.Max(cursorIndex, anchor);
                return;
            }
            ScrollToCaret();
        }

        public void ExtendNextWordEnd()
        {
            ClearDropIndex();
            cursorIndex = NextWordEnd(cursorIndex);
            ScrollToCaret();
        }

        public void ExtendPreviousWordStart()
        {
            ClearDropIndex();
            cursorIndex = PreviousWordStart(cursorIndex);
            ScrollToCaret();
        }

        public void ExtendParagraphForward()
        {
            ClearDropIndex();
            bool wasBehind = cursorIndex < selectIndex;
            if (cursorIndex < Length)
            {
                cursorIndex = LineFeedAtOrAfter(cursorIndex + 1);
                if (wasBehind && cursorIndex > selectIndex)
                    cursorIndex = selectIndex;
            }
            ScrollToCaret();
        }

        public void ExtendParagraphBackward()
        {
            ClearDropIndex();
            bool wasAhead = cursorIndex > selectIndex;
            if (cursorIndex > 1)
            {
                cursorIndex = LineStartAtOrBefore(cursorIndex - 2);
                if (wasAhead && cursorIndex < selectIndex)
                    cursorIndex = selectIndex;
            }
            else
                cursorIndex = selectIndex = 0;
            ScrollToCaret();
        }

        // Word searches.

        public static CharClass ClassifyCharacter(char c)
        {
            if (char.IsWhiteSpace(c))
                return CharClass.WhiteSpace;
            if (char.IsLetterOrDigit(c) || c == '\'')
                return CharClass.WordChar;
            return CharClass.Symbol;
        }

        public static bool IsWordCharacter(char c) { return char.IsLetterOrDigit(c) || c == '\''; }

        public int NextWordEndPlain(int p)
        {
            string text = Text;
            int n = text.Length;
            if (p < 0)
                p = 0;
            while (p < n && !IsWordCharacter(text[p]))
                ++p;
            while (p < n && IsWordCharacter(text[p]))
                ++p;
            return Math.Min(p, n);
        }

        public int PreviousWordStartPlain(int p)
        {
            string text = Text;
            if (text.Length == 0)
                return 0;
            p = Math.Min(p, text.Length) - 1;
            while (p > 0 && !IsWordCharacter(text[p]))
                --p;
            while (p >= 0 && IsWordCharacter(text[p]))
                --p;
            return p + 1;
        }

        public int NextWordEnd(int p)
        {
            string text = Text;
            int n = text.Length;
            if (p >= n)
                return n;
            if (p < 0)
                p = 0;
            char c = text[p];
            CharClass t = ClassifyCharacter(c);
            if (t != CharClass.WhiteSpace)
            {
                while (p < n && ClassifyCharacter(text[p]) == t)
                    ++p;
            }
            else if (c == '\t' || c == '\n')
                return p + 1;
            if (p == n)
                return n;
            c = text[p];
            if (c == ' ')
            {
                while (p < n && char.IsWhiteSpace(text[p]))
                    ++p;
            }
            return p;
        }

        public int PreviousWordStart(int p)
        {
            string text = Text;
            if (p <= 0 || text.Length == 0)
                return 0;
            p = Math.Min(p, text.Length) - 1;
            while (p > 0 && text[p] == ' ')
                --p;
            CharClass t = ClassifyCharacter(text[p]);
            if (t != CharClass.WhiteSpace)
            {
                while (p > 0 && ClassifyCharacter(text[p - 1]) == t)
                    --p;
            }
            return p;
        }

        public int RunEnd(int p, int direction)
        {
            string text = Text;
            int n = text.Length;
            if (p < 0 || p >= n)
                return p;
            CharClass t = ClassifyCharacter(text[p]);
            while (true)
            {
                p += direction;
                if (p < 0)
                    return 0;
                if (p >= n)
                    return n;
                if (ClassifyCharacter(text[p]) != t)
                    return direction > 0 ? p : p + 1;
            }
        }
    }
}
