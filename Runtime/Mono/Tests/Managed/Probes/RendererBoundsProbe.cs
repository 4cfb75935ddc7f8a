// A renderer's world bounds as a script reads them.
namespace CorvaEngine
{
    public static class RendererBoundsProbe
    {
        // Centre then extents.
        public static float[] Bounds(Renderer r)
        {
            Bounds b = r.bounds;
            return new float[] { b.m_Center.x, b.m_Center.y, b.m_Center.z, b.m_Extents.x, b.m_Extents.y, b.m_Extents.z };
        }
    }
}
