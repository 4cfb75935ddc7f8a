// The world size of one screen pixel at a point: the distance between the world points of two
// vertically neighbouring screen pixels, at the point's distance from the camera's plane. Sprites
// and sprite texts size themselves by it.
using CorvaEngine;

public static class ScreenPixelScale
{
    public static float WorldUnitsPerScreenPixel(Camera c, Vector3 position)
    {
        Transform cameraTransform = c.transform;
        float d = new Plane(cameraTransform.forward, cameraTransform.position).GetDistanceToPoint(position);
        return Vector3.Distance(c.ScreenToWorldPoint(new Vector3(0f, 1f, d)), c.ScreenToWorldPoint(new Vector3(0f, 0f, d)));
    }
}
