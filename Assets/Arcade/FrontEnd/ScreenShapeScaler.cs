// Rescales its object for the screen's shape and orientation (the menus are laid out for the
// landscape screens and shrink when held upright), then has the sprite camera recompute its set-up.
using CorvaEngine;

public class ScreenShapeScaler : MonoBehaviour
{
    public SpriteCamera spriteCamera;
    public bool useShapeTable = true;
    public Vector3 landscapeScaleClass0 = new Vector3(1f, 1f, 1f);
    public Vector3 portraitScaleClass0 = new Vector3(0.6666667f, 0.6666667f, 1f);
    public Vector3 landscapeScaleClass1 = new Vector3(1f, 1f, 1f);
    public Vector3 portraitScaleClass1 = new Vector3(0.75f, 0.75f, 1f);
    public Vector3 landscapeScaleClass2 = new Vector3(1f, 1f, 1f);
    public Vector3 portraitScaleClass2 = new Vector3(0.6666667f, 0.6666667f, 1f);

    public void Awake()
    {
        if (spriteCamera == null)
            spriteCamera = (SpriteCamera)FindObjectOfType(typeof(SpriteCamera));
        ApplyScale(OrientationManager.Instance.Orientation);
    }

    public void OnEnable()
    {
        OrientationManager.OrientationChanged += ApplyScale;
        ApplyScale(OrientationManager.Instance.Orientation);
    }

    public void OnDisable()
    {
        OrientationManager.OrientationChanged -= ApplyScale;
    }

    static readonly Vector3 s_One = new Vector3(1f, 1f, 1f);
    static readonly Vector3 s_TwoThirds = new Vector3(0.6666667f, 0.6666667f, 1f);
    static readonly Vector3 s_ThreeQuarters = new Vector3(0.75f, 0.75f, 1f);

    // The scale of a shape class held landscape or upright.
    public Vector3 ScaleFor(int shapeClass, bool landscape, float width, float height)
    {
        return Pick(shapeClass, landscape, width, height, new Vector3[] { landscapeScaleClass0, portraitScaleClass0,
                    landscapeScaleClass1, portraitScaleClass1, landscapeScaleClass2, portraitScaleClass2 });
    }

    // The table as the scene leaves it, for the menus built in code.
    public static Vector3 DefaultScale(int shapeClass, bool landscape, float width, float height)
    {
        return Pick(shapeClass, landscape, width, height, new Vector3[] { s_One, s_TwoThirds, s_One, s_ThreeQuarters,
                    s_One, s_TwoThirds });
    }

    // An unknown shape keeps its landscape layout stretched by the screen's ratio and is left as it
    // is upright.
    static Vector3 Pick(int shapeClass, bool landscape, float width, float height, Vector3[] byClass)
    {
        if (shapeClass >= 0 && shapeClass <= 2)
            return byClass[2 * shapeClass + (landscape ? 0 : 1)];
        if (!landscape || height == 0f)
            return s_One;
        return new Vector3(width / height, width / height, 1f);
    }

    public void ApplyScale(int orientation)
    {
        if (useShapeTable)
            transform.localScale = ScaleFor(GameUtils.GetScreenAspectClass(), GameUtils.IsLandscapeOrientation(orientation),
                                            Screen.width, Screen.height);
        if (spriteCamera != null)
            spriteCamera.Refresh();
    }
}
