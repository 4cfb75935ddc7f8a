// Builds the sample's sprites from the atlas material of its own object: one pixel-region sprite
// per diagonal cell of the atlas, each kept at a corner of the screen by a screen anchor, drawn
// pixel-perfect through the main camera with a mesh of its own; and two more, from the cells at
// the ends of the other diagonal, drawn by one sprite batcher, 8 pixels in from the middle of the
// left and right edges. At the top centre a state-sprite button steps through its states on the
// frame count: normal, pressed, normal, disabled, ButtonFrames frames each. At the bottom centre a
// sprite text shows a score that goes up by ScoreStep every ScoreFrames frames, in the bitmap font
// of the scene's "Fonts/Score" resource on the atlas of the "Score Font" object. The two atlas
// objects themselves are not drawn.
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
        button = Button(atlas, view);
        label = Label(view);
    }

    // The score label: "SCORE " and the score in four digits, pixel-perfect, its lower edge
    // Margin pixels above the bottom of the screen, centred.
    public const int ScoreFrames = 5;
    public const int ScoreStep = 10;
    public const string FontResource = "Fonts/Score";

    SpriteText label;
    int shownScore = -1;

    public static string ScoreText(int score) { return "SCORE " + score.ToString("D4"); }

    static SpriteText Label(Camera view)
    {
        Renderer fontHolder = GameObject.Find("Score Font").renderer;
        Material font = fontHolder.sharedMaterial;
        fontHolder.enabled = false;
        GameObject holder = new GameObject("Score");
        holder.SetActive(false);
        ScreenAnchor anchor = (ScreenAnchor)holder.AddComponent(typeof(ScreenAnchor));
        holder.AddComponent(typeof(MeshFilter));
        MeshRenderer renderer = (MeshRenderer)holder.AddComponent(typeof(MeshRenderer));
        renderer.sharedMaterial = font;
        SpriteText text = (SpriteText)holder.AddComponent(typeof(SpriteText));
        text.fontAsset = (TextAsset)Resources.Load(FontResource, typeof(TextAsset));
        text.renderCamera = view;
        text.pixelPerfect = true;
        text.anchor = SpriteText.Anchor.LOWER_CENTER;
        holder.SetActive(true);
        anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_CENTER;
        anchor.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_BOTTOM;
        anchor.screenPosition = new Vector3(0, Margin, Depth);
        return text;
    }

    // The button's states show grid entries 6 (normal), 11 (pressed) and 1 (disabled); the order
    // of the states it steps through, each for ButtonFrames frames.
    public const int ButtonFrames = 4;
    public static readonly int[] ButtonCells = { 6, 11, 1 };
    public static readonly int[] ButtonOrder = { 0, 1, 0, 2 };

    PlainStateSprite button;
    int frames;
    int shownState = -1;

    void Update()
    {
        if (button == null)
            return;
        int state = ButtonOrder[(frames / ButtonFrames) % ButtonOrder.Length];
        int score = ScoreStep * (frames / ScoreFrames);
        ++frames;
        if (score != shownScore && label != null)
        {
            shownScore = score;
            label.SetText(ScoreText(score));
        }
        if (state != shownState)
        {
            shownState = state;
            button.PlayAnim(state);
        }
    }

    // Grid entry k's texture rectangle, as a pixel-region sprite computes it from its corner.
    static Rect CellRect(int k, Texture atlas)
    {
        float w = atlas.width, h = atlas.height;
        float x = (k % 4) * Cell, y = (k / 4) * Cell + Cell - 1;
        return new Rect(x / w, (h - y - 1) / h, Cell / w, Cell / h);
    }

    // The states are in place before the sprite wakes, as a scene's would be.
    static PlainStateSprite Button(Material atlas, Camera view)
    {
        GameObject holder = new GameObject("Button");
        holder.SetActive(false);
        ScreenAnchor anchor = (ScreenAnchor)holder.AddComponent(typeof(ScreenAnchor));
        PlainStateSprite sprite = (PlainStateSprite)holder.AddComponent(typeof(PlainStateSprite));
        string[] names = { "normal", "pressed", "disabled" };
        sprite.states = new StateSpriteAnim[names.Length];
        for (int s = 0; s < names.Length; ++s)
        {
            StateSpriteAnim state = new StateSpriteAnim(names[s]);
            state.frameSourceIds = new string[1];
            state.EnsureFrames();
            state.frames[0].texRect = CellRect(ButtonCells[s], atlas.mainTexture);
            sprite.states[s] = state;
        }
        holder.SetActive(true);
        anchor.relation.horizontal = ScreenAnchor.ANCHOR_HORIZONTAL.SCREEN_CENTER;
        anchor.relation.vertical = ScreenAnchor.ANCHOR_VERTICAL.SCREEN_TOP;
        anchor.screenPosition = new Vector3(0, -Margin, Depth);
        sprite.anchor = SpriteRoot.QUAD_ANCHOR.UPPER_CENTER;
        sprite.pixelPerfect = true;
        sprite.renderCamera = view;
        sprite.Setup(Cell, Cell, atlas);
        return sprite;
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
