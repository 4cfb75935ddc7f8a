// Resource loading and clip lookups, read back.
using System;

namespace CorvaEngine
{
    public static class ResourcesProbe
    {
        static Type TypeNamed(string name)
        {
            switch (name)
            {
                case "TextAsset": return typeof(TextAsset);
                case "GameObject": return typeof(GameObject);
                case "Transform": return typeof(Transform);
                case "Component": return typeof(Component);
                case "Object": return typeof(Object);
            }
            return null;
        }

        public static string Load(string path, string type)
        {
            try
            {
                Object o = Resources.Load(path, TypeNamed(type));
                return (object)o == null ? "null" : o.GetType().Name + " " + o.GetInstanceID();
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        public static AsyncOperation Unload() { return Resources.UnloadUnusedAssets(); }

        public static int Clip(int id)
        {
            Object o = AnimationInfo.ClipInstanceToScriptingObject(id);
            return (object)o == null ? 0 : o.GetInstanceID();
        }
    }
}
