// Builds the sample's sprites from the atlas material of its own object: one pixel-region sprite
// per diagonal cell of the atlas, each kept at a corner of the screen by a screen anchor, drawn
// pixel-perfect through the main camera with a mesh of its own; and two more, from the cells at
// the ends of the other diagonal, drawn by one sprite batcher, 8 pixels in from the middle of the
// left and right edges. The atlas object itself is not drawn.
using CorvaEngine;

public class SpriteSampleBuilder : MonoBehaviour
{
    // The atlas's cells are 32 texels a side; the sprites sit 8 pixels in from the corners,
    // 10 units in front of the camera.
    public const int Cell = 32;
    public const float Margin = 8;
    public const float Depth = 10;

    void Start()
    {
        Material atlas = renderer.sharedMaterial;
        renderer.enabled = false;
        Camera view = GameObject.Find("Main Camera").camera;
        var left = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_LEFT;
        var right = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_RIGHT;
        var top = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_TOP;
        var bottom = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_BOTTOM;
        Build("Top left", 0, left, top, new Vector3(Margin, -Margin, Depth), SpriteRoot.QUAD_ANCHOR.UPPER_LEFT, atlas, view);
        Build("Top right", 1, right, top, new Vector3(-Margin, -Margin, Depth), SpriteRoot.QUAD_ANCHOR.UPPER_RIGHT, atlas, view);
        Build("Bottom left", 2, left, bottom, new Vector3(Margin, Margin, Depth), SpriteRoot.QUAD_ANCHOR.BOTTOM_LEFT, atlas, view);
        Build("Bottom right", 3, right, bottom, new Vector3(-Margin, Margin, Depth), SpriteRoot.QUAD_ANCHOR.BOTTOM_RIGHT, atlas, view);

        GameObject batcherObject = new GameObject("Sprite batcher");
        SkinnedMeshRenderer skin = (SkinnedMeshRenderer)batcherObject.AddComponent(typeof(SkinnedMeshRenderer));
        skin.sharedMaterial = atlas;
        SpriteBatcher batcher = (SpriteBatcher)batcherObject.AddComponent(typeof(SpriteBatcher));
        var middle = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_CENTER;
        // Column 0 of row 3 (grid entry 12), then column 3 of row 0 (entry 3).
        Build("Batched left", new Vector2(0, 3 * Cell + Cell - 1), left, middle, new Vector3(Margin, 0, Depth),
              SpriteRoot.QUAD_ANCHOR.MIDDLE_LEFT, atlas, view, batcher);
        Build("Batched right", new Vector2(3 * Cell, Cell - 1), right, middle, new Vector3(-Margin, 0, Depth),
              SpriteRoot.QUAD_ANCHOR.MIDDLE_RIGHT, atlas, view, batcher);
        Animate(atlas, view);
    }

    // At the centre of the screen, an animated sprite steps through all sixteen cells of the
    // atlas, row by row, at FramesPerSecond, for ever, from its start.
    public const float FramesPerSecond = 10;

    static void Animate(Material atlas, Camera view)
    {
        GameObject holder = new GameObject("Animated");
        holder.SetActive(false);
        ScreenAnchor anchor = (ScreenAnchor)holder.AddComponent(typeof(ScreenAnchor));
        AnimatedRegionSprite sprite = (AnimatedRegionSprite)holder.AddComponent(typeof(AnimatedRegionSprite));
        PixelGridAnimation cells = new PixelGridAnimation();
        cells.name = "cells";
        cells.framerate = FramesPerSecond;
        cells.loopCycles = -1;
        cells.pixelStart = new Vector2(0, Cell - 1);
        cells.cellPixelSize = new Vector2(Cell, Cell);
        cells.columns = 4;
        cells.rows = 4;
        cells.cellCount = 16;
        sprite.frameAnimations = new PixelGridAnimation[] { cells };
        sprite.playAnimOnStart = true;
        holder.SetActive(true);
        anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_CENTER;
        anchor.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_CENTER;
        anchor.screenPosition = new Vector3(0, 0, Depth);
        sprite.anchor = SpriteRoot.QUAD_ANCHOR.MIDDLE_CENTER;
        sprite.pixelPerfect = true;
        sprite.renderCamera = view;
        sprite.Configure(Cell, Cell, new Vector2(0, Cell - 1), new Vector2(Cell, Cell), atlas);
    }

    // The diagonal cell n: column n, row n from the top, whose lowest texel row is n x 32 + 31.
    static void Build(string name, int cell, ScreenAnchor.ANCHOR_HORIZONTAL horizontal, ScreenAnchor.ANCHOR_VERTICAL vertical,
                      Vector3 screenPosition, SpriteRoot.QUAD_ANCHOR corner, Material atlas, Camera view)
    {
        Build(name, new Vector2(cell * Cell, cell * Cell + Cell - 1), horizontal, vertical, screenPosition, corner, atlas, view, null);
    }

    // A batched sprite names its batcher before it wakes, as a scene's settings would: its object
    // is made inactive and woken once the settings are in.
    static void Build(string name, Vector2 regionCorner, ScreenAnchor.ANCHOR_HORIZONTAL horizontal, ScreenAnchor.ANCHOR_VERTICAL vertical,
                      Vector3 screenPosition, SpriteRoot.QUAD_ANCHOR corner, Material atlas, Camera view, SpriteBatcher batcher)
    {
        GameObject holder = new GameObject(name);
        holder.SetActive(false);
        ScreenAnchor anchor = (ScreenAnchor)holder.AddComponent(typeof(ScreenAnchor));
        PixelRegionSprite sprite = (PixelRegionSprite)holder.AddComponent(typeof(PixelRegionSprite));
        sprite.managed = batcher != null;
        sprite.manager = batcher;
        holder.SetActive(true);
        anchor.relation.horizontal = horizontal;
        anchor.relation.vertical = vertical;
        anchor.screenPosition = screenPosition;
        sprite.anchor = corner;
        sprite.pixelPerfect = true;
        sprite.renderCamera = view;
        sprite.Configure(Cell, Cell, regionCorner, new Vector2(Cell, Cell), atlas);
    }
}
