// Sprite text sizing, measuring and caret queries: screen pixels, font pixels and texture pixels
// tied to world units through the render camera, the widths and extents other code reads, and the
// caret positions and touch lookups of text fields.
using CorvaEngine;

public partial class SpriteText
{
    // ---- camera and sizing ----

    // Re-reads the camera's pixel size and scale without touching the text's sizes.
    void RemeasureCamera()
    {
        Camera c = renderCamera;
        screenSize = new Vector2(c.pixelWidth, c.pixelHeight);
        worldUnitsPerScreenPixel = ScreenPixelScale.WorldUnitsPerScreenPixel(c, transform.position);
    }

    public void UpdateSize()
    {
        if (font == null)
            return;
        if (pixelPerfect)
        {
            characterSize = font.size * worldUnitsPerScreenPixel;
            worldUnitsPerFontPixel = worldUnitsPerScreenPixel;
            textureWorldSize = worldUnitsPerFontPixel * texturePixelSize;
        }
        RecomputeLineSpan();
        BuildMesh();
    }

    public void SetPixelToUV(int width, int height)
    {
        if (font == null)
            return;
        texturePixelSize = new Vector2(width, height);
        // A font without a size (its header line missing) draws nothing rather than dividing by 0.
        worldUnitsPerFontPixel = font.size > 0 ? characterSize / font.size : 0f;
        textureWorldSize = worldUnitsPerFontPixel * texturePixelSize;
    }

    public void SetPixelToUV(Texture tex)
    {
        if (tex != null)
            SetPixelToUV(tex.width, tex.height);
    }

    // ---- measuring ----

    public float GetWidth(string s)
    {
        return font == null ? 0f : font.MeasureWidth(s) * worldUnitsPerFontPixel;
    }

    public float TotalWidth { get { return totalWidth; } }
    public float LineSpan { get { return lineSpan; } }

    public float BaselineHeight
    {
        get { return font == null ? 0f : font.baseLine * worldUnitsPerFontPixel; }
    }

    // The corners of the last build, the text started first (controls ask before their text has
    // started).
    public Vector3 TopLeft
    {
        get
        {
            Start();
            return topLeft;
        }
    }

    public Vector3 BottomRight
    {
        get
        {
            Start();
            return bottomRight;
        }
    }

    public Vector3 GetCenterPoint()
    {
        return new Vector3(topLeft.x + (bottomRight.x - topLeft.x) / 2f, topLeft.y - (topLeft.y - bottomRight.y) / 2f, offsetZ);
    }

    public Vector3[] GetVertices() { return mesh != null ? mesh.vertices : null; }

    public float GetScreenWidth()
    {
        if (renderCamera == null)
            return 0f;
        RemeasureCamera();
        return totalWidth / worldUnitsPerScreenPixel;
    }

    public float GetScreenWidth(string s)
    {
        if (font == null || renderCamera == null)
            return 0f;
        RemeasureCamera();
        return GetWidth(s) / worldUnitsPerScreenPixel;
    }

    public Vector2 GetScreenSize()
    {
        return new Vector2(bottomRight.x - topLeft.x, topLeft.y - bottomRight.y) / worldUnitsPerScreenPixel;
    }

    public Vector2 PixelSpaceToUVSpace(Vector2 size)
    {
        if (texturePixelSize.x == 0f || texturePixelSize.y == 0f)
            return Vector2.zero;
        return new Vector2(size.x / texturePixelSize.x, size.y / texturePixelSize.y);
    }

    public Vector2 PixelSpaceToUVSpace(int x, int y) { return PixelSpaceToUVSpace(new Vector2(x, y)); }

    public Vector2 PixelCoordToUVCoord(Vector2 point)
    {
        if (texturePixelSize.x == 0f || texturePixelSize.y == 0f)
            return Vector2.zero;
        return new Vector2(point.x / (texturePixelSize.x - 1f), 1f - point.y / (texturePixelSize.y - 1f));
    }

    public Vector2 PixelCoordToUVCoord(int x, int y) { return PixelCoordToUVCoord(new Vector2(x, y)); }

    // ---- caret queries (display indices) ----

    public int CountLines()
    {
        int count = 1;
        for (int i = 0; i < displayText.Length; ++i)
            if (displayText[i] == '\n')
                ++count;
        return count;
    }

    // The number of lines; the line of display index i (from 1) and its first and last display
    // positions. A newline belongs to the line after it.
    public int GetLineInfo(int index, out int line, out int lineStart, out int lineEnd)
    {
        string shown = displayText;
        line = -1;
        lineStart = 0;
        lineEnd = -1;
        int n = 1, lastNewline = -1;
        for (int p = 0; p < shown.Length; ++p)
        {
            if (shown[p] == '\n')
            {
                if (line == n)
                    lineEnd = System.Math.Max(0, p - 1);
                lastNewline = p;
                ++n;
            }
            if (p == index)
            {
                line = n;
                lineStart = lastNewline + 1;
            }
        }
        if (lineEnd < 0)
            lineEnd = shown.Length - 1;
        if (line < 0)
        {
            line = n;
            lineStart = System.Math.Min(lastNewline + 1, shown.Length - 1);
        }
        if (lineStart < 0)
            lineStart = 0;
        if (lineEnd < 0)
            lineEnd = 0;
        return n;
    }

    // The local y of the baseline of line l (from 1) of a block of lineCount lines.
    public float GetLineBaseY(int lineCount, int l)
    {
        float b = BaselineHeight;
        float height = characterSize * lineCount + (lineSpan - characterSize) * (lineCount - 1);
        float r = -(l * lineSpan) + (lineSpan - b);
        int a = (int)anchor;
        if (a < 0 || a > 8)
            return 0f;
        int row = a / 3;
        return row == 0 ? r : row == 1 ? r + height / 2f : r + height;
    }

    // The world position of the lower end of a caret standing in front of display index i (after
    // the last character for the text's length).
    public Vector3 GetInsertionPointPosition(int index)
    {
        if (font == null)
            return Vector3.zero;
        if (previousDisplayText.Length == 0 || displayText.Length == 0)
            return transform.TransformPoint(GetAnchorOffset(BaselineHeight, 0f).x, GetLineBaseY(1, 1), offsetZ);
        int length = displayText.Length;
        if (index < 0)
            index = 0;
        int inside = index < length ? 1 : 0;
        int line, lineStart, lineEnd;
        int lineCount = GetLineInfo(index, out line, out lineStart, out lineEnd);
        if (index > length - 1)
            index = length - 1;
        if (index < lineStart)
            lineCount = GetLineInfo(index - 1, out line, out lineStart, out lineEnd);
        float unit = worldUnitsPerFontPixel;
        float x0 = font.MeasureWidth(displayText, lineStart, index - inside, characterSpacing) * unit;
        float w = font.MeasureWidth(displayText, lineStart, lineEnd, characterSpacing) * unit;
        float W = totalWidth;
        float x = x0;
        int a = (int)anchor, align = (int)alignment;
        if (a >= 0 && a <= 8)
        {
            int column = a % 3;
            if (column == 0)
                x = align == 1 ? x0 + W / 2f - w / 2f : align == 2 ? x0 + W - w : x0;
            else if (column == 1)
                x = align == 1 ? x0 - w / 2f : align == 2 ? x0 + W / 2f - w : x0 - W / 2f;
            else
                x = align == 1 ? x0 - W / 2f - w / 2f : align == 2 ? x0 - w : x0 - W;
        }
        return transform.TransformPoint(x, GetLineBaseY(lineCount, line), offsetZ);
    }

    // The display index whose caret is nearest to the world point: the nearest line by its
    // baseline, then the first character on it whose centre is at or right of the point.
    public int GetNearestInsertionPoint(Vector3 point)
    {
        Vector3 local = transform.InverseTransformPoint(point);
        string shown = displayText;
        int lineCount = CountLines();
        int nearest = 1;
        if (lineCount > 1)
        {
            float best = float.PositiveInfinity, half = BaselineHeight / 2f;
            for (int l = 1; l <= lineCount; ++l)
            {
                float distance = Mathf.Abs(local.y - (GetLineBaseY(lineCount, l) + half));
                if (distance < best)
                {
                    best = distance;
                    nearest = l;
                }
            }
        }
        int p = 0;
        for (int l = 1; l < nearest && p < shown.Length; ++p)
            if (shown[p] == '\n')
                ++l;
        for (; p < shown.Length && shown[p] != '\n'; ++p)
        {
            if (char.IsWhiteSpace(shown[p]))
                continue;
            int v = 4 * p;
            if (vertices == null || v + 2 >= vertices.Length)
                continue;
            float centre = vertices[v].x + (vertices[v + 2].x - vertices[v].x) / 2f;
            if (centre >= local.x)
                return p;
        }
        return p;
    }

    public Vector3 GetNearestInsertionPointPos(Vector3 point, out int index)
    {
        index = GetNearestInsertionPoint(point);
        return GetInsertionPointPosition(index);
    }
}
