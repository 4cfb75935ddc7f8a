// Replaces the camera's near clipping plane by the horizontal plane through an object's position,
// its normal down: a camera above that plane draws only what lies below it.
using CorvaEngine;

public class ObliqueClipPlane : MonoBehaviour
{
    public Transform clipPlaneSource;

    public virtual void BeforeCull()
    {
        Camera view = GetComponent<Camera>();
        if (view == null || clipPlaneSource == null)
            return;
        // Last frame's oblique projection serves as well as the camera's own: the corner the new
        // plane is scaled against depends only on the rows the oblique step keeps.
        Matrix4x4 projection = view.projectionMatrix;
        Matrix4x4 worldToCamera = view.worldToCameraMatrix;
        Vector3 point = worldToCamera.MultiplyPoint(clipPlaneSource.position);
        Vector3 normal = worldToCamera.MultiplyVector(new Vector3(0f, -1f, 0f)).normalized;
        Vector4 plane = new Vector4(normal.x, normal.y, normal.z, -Vector3.Dot(point, normal));
        view.projectionMatrix = CalculateObliqueMatrix(projection, plane);
    }

    // The projection's near plane moved onto the clip plane (camera space), keeping its far plane's
    // use of the depth range: the third row becomes the scaled plane less the fourth row.
    public virtual Matrix4x4 CalculateObliqueMatrix(Matrix4x4 projection, Vector4 clipPlane)
    {
        Vector4 corner = projection.inverse * new Vector4(Sign(clipPlane.x), Sign(clipPlane.y), 1f, 1f);
        Vector4 scaled = clipPlane * (2f / Vector4.Dot(clipPlane, corner));
        projection[2] = scaled.x - projection[3];
        projection[6] = scaled.y - projection[7];
        projection[10] = scaled.z - projection[11];
        projection[14] = scaled.w - projection[15];
        return projection;
    }

    // Before the camera culls this frame.
    void OnPreCull()
    {
        BeforeCull();
    }

    static float Sign(float value)
    {
        return value >= 0f ? 1f : -1f;
    }
}
