// Builds the sample's sprites from the atlas material of its own object: one pixel-region sprite
// per diagonal cell of the atlas, each kept at a corner of the screen by a screen anchor, drawn
// pixel-perfect through the main camera. The atlas object itself is not drawn.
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
    }

    // The diagonal cell n: column n, row n from the top, whose lowest texel row is n x 32 + 31.
    static void Build(string name, int cell, ScreenAnchor.ANCHOR_HORIZONTAL horizontal, ScreenAnchor.ANCHOR_VERTICAL vertical,
                      Vector3 screenPosition, SpriteRoot.QUAD_ANCHOR corner, Material atlas, Camera view)
    {
        GameObject holder = new GameObject(name);
        ScreenAnchor anchor = (ScreenAnchor)holder.AddComponent(typeof(ScreenAnchor));
        anchor.relation.horizontal = horizontal;
        anchor.relation.vertical = vertical;
        anchor.screenPosition = screenPosition;
        PixelRegionSprite sprite = (PixelRegionSprite)holder.AddComponent(typeof(PixelRegionSprite));
        sprite.anchor = corner;
        sprite.pixelPerfect = true;
        sprite.renderCamera = view;
        sprite.Configure(Cell, Cell, new Vector2(cell * Cell, cell * Cell + Cell - 1), new Vector2(Cell, Cell), atlas);
    }
}
