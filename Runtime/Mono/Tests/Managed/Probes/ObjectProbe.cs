// Object, component and game-object calls by name, read back.
using System;

namespace CorvaEngine
{
    public static class ObjectProbe
    {
        // One member by name; the answer as text, or the exception's type and message.
        public static string Run(Object target, string what, string text, int number)
        {
            GameObject g = target as GameObject;
            Component c = target as Component;
            try
            {
                switch (what)
                {
                    case "name": return target.name;
                    case "set_name": target.name = text; return target.name;
                    case "ToString": return target.ToString();
                    case "tag": return g.tag;
                    case "set_tag": g.tag = text; return g.tag;
                    case "CompareTag": return g.CompareTag(text).ToString();
                    case "layer": return g.layer.ToString();
                    case "set_layer": g.layer = number; return g.layer.ToString();
                    case "isStatic": return g.isStatic.ToString();
                    case "set_isStatic": g.isStatic = true; return g.isStatic.ToString();
                    case "isStaticBatchable": return g.isStaticBatchable.ToString();
                    case "active": return g.active + " " + g.activeSelf + " " + g.activeInHierarchy;
                    case "SetActive": g.SetActive(number != 0); return g.active + " " + g.activeSelf + " " + g.activeInHierarchy;
                    case "set_active": g.active = number != 0; return g.active + " " + g.activeSelf + " " + g.activeInHierarchy;
                    case "SetActiveRecursively": g.SetActiveRecursively(number != 0); return g.activeSelf.ToString();
                    case "PlayAnimation": g.PlayAnimation(null); return "done";
                    case "StopAnimation": g.StopAnimation(); return "done";
                    case "Component.gameObject": return Id(c.InternalGetGameObject());
                    case "Component.transform": return Id(c.InternalGetTransform());
                    case "Component.rigidbody": return Id(c.rigidbody);
                    case "Component.camera": return Id(c.camera);
                    case "Component.collider": return Id(c.collider);
                    case "AddComponent": return Id(g.AddComponent(text));
                }
                return Id(Accessor(g, what));
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        static Object Accessor(GameObject g, string what)
        {
            switch (what)
            {
                case "transform": return g.transform;
                case "rigidbody": return g.rigidbody;
                case "rigidbody2D": return g.rigidbody2D;
                case "camera": return g.camera;
                case "light": return g.light;
                case "animation": return g.animation;
                case "constantForce": return g.constantForce;
                case "renderer": return g.renderer;
                case "audio": return g.audio;
                case "guiText": return g.guiText;
                case "networkView": return g.networkView;
                case "guiElement": return g.guiElement;
                case "guiTexture": return g.guiTexture;
                case "collider": return g.collider;
                case "collider2D": return g.collider2D;
                case "hingeJoint": return g.hingeJoint;
                case "particleEmitter": return g.particleEmitter;
                case "particleSystem": return g.particleSystem;
            }
            throw new ArgumentException(what);
        }

        static string Id(Object o) { return (object)o == null ? "null" : "id " + o.GetInstanceID(); }

        public static string Static(string what, string text, Object target, float delay)
        {
            try
            {
                switch (what)
                {
                    case "Find": return Id(GameObject.Find(text));
                    case "FindGameObjectWithTag": return Id(GameObject.FindGameObjectWithTag(text));
                    case "FindGameObjectsWithTag":
                    {
                        GameObject[] found = GameObject.FindGameObjectsWithTag(text);
                        string r = found.Length.ToString();
                        foreach (GameObject g in found) r += " " + g.GetInstanceID();
                        return r;
                    }
                    case "Create": { GameObject g = text == null ? new GameObject() : new GameObject(text); return g.GetInstanceID() + " " + g.name + " " + Id(g.transform); }
                    case "Destroy": Object.Destroy(target, delay); return "done";
                    case "DestroyImmediate": Object.DestroyImmediate(target, false); return "done";
                    case "Clone": { Object o = Object.Internal_CloneSingle(target); return Id(o) + " " + o.name; }
                    case "InstantiateAt": { Object o = Object.Instantiate(target, new Vector3(1, 2, 3), new Quaternion(0, 0, 0, 1)); return Id(o) + " " + o.name; }
                    case "CreatePrimitive": { GameObject g = GameObject.CreatePrimitive((int)delay); return (object)g == null ? "null" : g.GetInstanceID() + " " + g.name; }
                    case "CompareNull": return Object.CompareBaseObjectsInternal(target, null).ToString();
                }
                return "unknown";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
    }
}
