// Sprite text mesh building: one quad per display character, placed with the glyphs' offsets,
// advances and kerning, the block positioned by its anchor and each line by the alignment, cut
// against the clipping rectangle on every side, then the extents and the owning control told.
using CorvaEngine;

public partial class SpriteText
{
    // Four vertices a character and 16-bit indices: a mesh holds this many character slots.
    public const int kMaxSlots = 65535 / 4;

    // Set while a setting that is not finite parks the mesh, so that the error is logged once per
    // such spell and not once per build.
    bool parked;
    bool slotsCapped;

    public void BuildMesh()
    {
        if (mesh == null)
            CreateMesh();
        if (font == null)
            return;
        if (previousDisplayText.Length < 15 && !clippingChanged && !forceRebuild && layoutChanged && previousDisplayText == displayText)
            return;
        bool reallocated = false;
        string what = NonFiniteSetting();
        if (what != null)
        {
            if (!parked)
                Debug.LogError("The sprite text \"" + name + "\" has a " + what + " that is not a finite number; its mesh is parked until it is.");
            parked = true;
            ClearMesh();
        }
        else if (displayText.Length == 0)
        {
            parked = false;
            ClearMesh();
        }
        else
        {
            parked = false;
            if (displayText.Length > capacity && capacity < kMaxSlots)
            {
                AllocateMeshArrays();
                reallocated = true;
            }
            if (displayText.Length > kMaxSlots && !slotsCapped)
            {
                slotsCapped = true;
                Debug.LogWarning("The sprite text \"" + name + "\" holds " + displayText.Length + " characters; a mesh draws the first " + kMaxSlots + ".");
            }
            if (clipped)
            {
                clippingChanged = false;
                Rect3D local = clippingRect;
                local.MultFast(transform.worldToLocalMatrix);
                localClipRect = local.GetRect();
            }
            if (layoutChanged)
            {
                lines = null;
                if (displayText.IndexOf('\n') >= 0)
                    lines = displayText.Split(newlineSeparator);
            }
            if (lines == null || lines.Length < 2)
                BuildSingleLine();
            else
                BuildMultiLine(lines);
            unclippedTopLeft = topLeft;
            unclippedBottomRight = bottomRight;
            if (clipped)
            {
                Rect r = localClipRect;
                topLeft.x = Mathf.Max(r.x, topLeft.x);
                topLeft.y = Mathf.Min(r.y + r.height, topLeft.y);
                bottomRight.x = Mathf.Min(r.x + r.width, bottomRight.x);
                bottomRight.y = Mathf.Max(r.y, bottomRight.y);
            }
        }
        layoutChanged = false;
        previousDisplayText = displayText;
        if (mesh != null)
        {
            if (reallocated)
                mesh.Clear();
            mesh.vertices = vertices;
            mesh.uv = uvs;
            mesh.colors = colors;
            mesh.triangles = triangles;
            if (reallocated)
                mesh.RecalculateNormals();
            mesh.RecalculateBounds();
        }
        TellOwner();
    }

    static bool Finite(float v) { return !float.IsNaN(v) && !float.IsInfinity(v); }

    // The first setting the mesh is made from that is not a finite number, or null.
    string NonFiniteSetting()
    {
        if (!Finite(characterSize)) return "characterSize";
        if (!Finite(lineSpacing)) return "lineSpacing";
        if (!Finite(offsetZ)) return "offsetZ";
        if (!Finite(characterSpacing)) return "characterSpacing";
        if (!Finite(color)) return "color";
        if (!Finite(worldUnitsPerFontPixel) || !Finite(textureWorldSize.x) || !Finite(textureWorldSize.y) || !Finite(lineSpan))
            return "size from its camera";
        return null;
    }

    void TellOwner()
    {
        SpriteControlBase control = owner as SpriteControlBase;
        if (control != null)
        {
            if (control.colliderIncludesText)
                control.FitColliderToSprite();
            control.ComputeOuterEdges();
            return;
        }
        PlainControlBase plain = owner as PlainControlBase;
        if (plain != null && plain.colliderIncludesText)
            plain.FitColliderToSprite();
    }

    public void AllocateMeshArrays()
    {
        capacity = System.Math.Min(displayText.Length, kMaxSlots);
        vertices = new Vector3[4 * capacity];
        uvs = new Vector2[4 * capacity];
        colors = new Color[4 * capacity];
        triangles = new int[6 * capacity];
        for (int k = 0; k < capacity; ++k)
        {
            int v = 4 * k, t = 6 * k;
            triangles[t] = v;
            triangles[t + 1] = v + 3;
            triangles[t + 2] = v + 1;
            triangles[t + 3] = v + 3;
            triangles[t + 4] = v + 2;
            triangles[t + 5] = v + 1;
        }
    }

    public void ClearMesh()
    {
        if (vertices == null)
            AllocateMeshArrays();
        for (int i = 0; i < vertices.Length; ++i)
            vertices[i] = Vector3.zero;
        Color c = Finite(color) ? color : new Color(0f, 0f, 0f, 0f);
        for (int i = 0; i < colors.Length; ++i)
            colors[i] = c;
        topLeft = bottomRight = unclippedTopLeft = unclippedBottomRight = Vector3.zero;
    }

    public void CollapseCharacter(int slot)
    {
        int v = 4 * slot;
        if (v < 0 || v >= vertices.Length)
            return;
        vertices[v] = vertices[v + 1] = vertices[v + 2] = vertices[v + 3] = Vector3.zero;
    }

    // The block's upper-left corner relative to the origin, for the anchor.
    public Vector3 GetAnchorOffset(float height, float width)
    {
        int a = (int)anchor;
        if (a < 0 || a > 8)
            return new Vector3(0f, 0f, offsetZ);
        int column = a % 3, row = a / 3;
        float x = column == 0 ? 0f : column == 1 ? -width / 2f : -width;
        float y = row == 0 ? 0f : row == 1 ? height / 2f : height;
        return new Vector3(x, y, offsetZ);
    }

    void ParkSlots(int from)
    {
        for (int v = 4 * from; v < vertices.Length; ++v)
            vertices[v] = Vector3.zero;
    }

    public void BuildSingleLine()
    {
        if (font == null)
            return;
        float h = font.size * worldUnitsPerFontPixel;
        float w = font.MeasureWidth(displayText, characterSpacing) * worldUnitsPerFontPixel;
        totalWidth = w;
        Vector3 origin = GetAnchorOffset(h, w);
        topLeft = origin;
        bottomRight = new Vector3(origin.x + w, origin.y - h, 0f);
        BuildLine(origin, displayText, 0);
        ParkSlots(displayText.Length);
    }

    public void BuildMultiLine(string[] blockLines)
    {
        int n = blockLines.Length;
        float[] widths = new float[n];
        float widest = 0f;
        for (int i = 0; i < n; ++i)
        {
            widths[i] = font.MeasureWidth(blockLines[i], characterSpacing) * worldUnitsPerFontPixel;
            if (widths[i] > widest)
                widest = widths[i];
        }
        totalWidth = widest;
        float gap = lineSpan - characterSize;
        float height = characterSize * n + gap * (n - 1);
        Vector3 pen = GetAnchorOffset(height, widest);
        int a = (int)anchor;
        if (a >= 0 && a <= 8)
        {
            topLeft = pen;
            bottomRight = new Vector3(pen.x + widest, pen.y - height, offsetZ);
        }
        int d = 0;
        int align = (int)alignment;
        for (int i = 0; i < n; ++i)
        {
            if (align >= 0 && align <= 2)
            {
                float shift = align == 0 ? 0f : align == 1 ? (widest - widths[i]) / 2f : widest - widths[i];
                BuildLine(new Vector3(pen.x + shift, pen.y, pen.z), blockLines[i], d);
            }
            d += blockLines[i].Length + 1;
            CollapseCharacter(d - 1);
            pen.y -= lineSpan;
        }
        ParkSlots(d);
    }

    // The line's characters from the pen: the first glyph stands at the pen itself and the pen
    // moves back by its x offset; a character the font lacks is collapsed and does not advance.
    public void BuildLine(Vector3 pen, string line, int first)
    {
        if (line.Length == 0)
            return;
        float unit = worldUnitsPerFontPixel, step = unit * characterSpacing;
        BitmapGlyph glyph = font.GetGlyph(line[0]);
        if (glyph != null)
        {
            BuildCharacter(first, first, new Vector3(pen.x, pen.y + glyph.yOffset * unit, pen.z), glyph);
            pen.x -= glyph.xOffset * unit;
        }
        else
            CollapseCharacter(first);
        BitmapGlyph previous = glyph;
        for (int j = 1; j < line.Length; ++j)
        {
            if (previous != null)
                pen.x += previous.xAdvance * step;
            glyph = font.GetGlyph(line[j]);
            if (glyph != null)
            {
                pen.x += glyph.GetKerning(line[j - 1]) * step;
                BuildCharacter(first + j, first + j, new Vector3(pen.x + glyph.xOffset * unit, pen.y + glyph.yOffset * unit, pen.z), glyph);
            }
            else
                CollapseCharacter(first + j);
            previous = glyph;
        }
    }

    public void BuildCharacter(int slot, int index, Vector3 upperLeft, BitmapGlyph glyph)
    {
        if (slot >= capacity)
            return;
        int v = 4 * slot;
        Rect uv = glyph.uvRect;
        float left = upperLeft.x, top = upperLeft.y;
        float right = left + uv.width * textureWorldSize.x, bottom = top - uv.height * textureWorldSize.y;
        float uLeft = uv.x, uRight = uv.x + uv.width, vTop = uv.y + uv.height, vBottom = uv.y;
        Color c = index < charColors.Length ? charColors[index] : color;
        colors[v] = colors[v + 1] = colors[v + 2] = colors[v + 3] = c;
        float x0 = left, x1 = right, y0 = top, y1 = bottom;
        float u0 = uLeft, u1 = uRight, v0 = vTop, v1 = vBottom;
        if (clipped)
        {
            Rect r = localClipRect;
            float xMin = r.x, xMax = r.x + r.width, yMin = r.y, yMax = r.y + r.height;
            // Each side is cut on its own, so a glyph larger than the rectangle is cut on both.
            if (left < xMin)
            {
                if (right < xMin)
                {
                    WriteQuad(v, right, right, top, bottom, uLeft, uRight, vTop, vBottom, upperLeft.z);
                    return;
                }
                x0 = xMin;
                u0 = Mathf.Lerp(uLeft, uRight, (xMin - left) / (right - left));
            }
            if (right > xMax)
            {
                if (left > xMax)
                {
                    WriteQuad(v, left, left, top, bottom, uLeft, uRight, vTop, vBottom, upperLeft.z);
                    return;
                }
                x1 = xMax;
                u1 = Mathf.Lerp(uLeft, uRight, (xMax - left) / (right - left));
            }
            if (top > yMax)
            {
                if (bottom > yMax)
                {
                    WriteQuad(v, x0, x1, bottom, bottom, u0, u1, vTop, vBottom, upperLeft.z);
                    return;
                }
                y0 = yMax;
                v0 = Mathf.Lerp(vTop, vBottom, (top - yMax) / (top - bottom));
            }
            if (bottom < yMin)
            {
                if (top < yMin)
                {
                    WriteQuad(v, x0, x1, y0, y0, u0, u1, v0, vBottom, upperLeft.z);
                    return;
                }
                y1 = yMin;
                v1 = Mathf.Lerp(vTop, vBottom, (top - yMin) / (top - bottom));
            }
        }
        WriteQuad(v, x0, x1, y0, y1, u0, u1, v0, v1, upperLeft.z);
    }

    void WriteQuad(int v, float x0, float x1, float y0, float y1, float u0, float u1, float v0, float v1, float z)
    {
        vertices[v] = new Vector3(x0, y0, z);
        vertices[v + 1] = new Vector3(x0, y1, z);
        vertices[v + 2] = new Vector3(x1, y1, z);
        vertices[v + 3] = new Vector3(x1, y0, z);
        uvs[v] = new Vector2(u0, v0);
        uvs[v + 1] = new Vector2(u0, v1);
        uvs[v + 2] = new Vector2(u1, v1);
        uvs[v + 3] = new Vector2(u1, v0);
    }
}
