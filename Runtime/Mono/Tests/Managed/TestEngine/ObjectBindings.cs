// Object, Component and GameObject internal calls under their registered names, and what the
// tests read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial class Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern bool CompareBaseObjectsInternal(Object lhs, Object rhs);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object Internal_CloneSingle(Object data);
        [MethodImpl(MethodImplOptions.InternalCall)] static extern Object INTERNAL_CALL_Internal_InstantiateSingle(Object data, ref Vector3 pos, ref Quaternion rot);
        public static Object Instantiate(Object data, Vector3 pos, Quaternion rot) { return INTERNAL_CALL_Internal_InstantiateSingle(data, ref pos, ref rot); }
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void Destroy(Object obj, float t);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DestroyImmediate(Object obj, bool allowDestroyingAssets);
        public extern string name { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public override extern string ToString();
    }

    public partial class Component
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Transform InternalGetTransform();
        [MethodImpl(MethodImplOptions.InternalCall)] public extern GameObject InternalGetGameObject();
        public extern Component rigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component camera { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component collider { [MethodImpl(MethodImplOptions.InternalCall)] get; }
    }

    public partial class GameObject
    {
        public GameObject(string name) { Internal_CreateGameObject(this, name); }
        public GameObject() { Internal_CreateGameObject(this, null); }
        [MethodImpl(MethodImplOptions.InternalCall)] static extern void Internal_CreateGameObject(GameObject mono, string name);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern GameObject CreatePrimitive(int type);
        public extern bool isStatic { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool isStaticBatchable { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Transform transform { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component rigidbody { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component rigidbody2D { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component camera { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component light { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component animation { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component constantForce { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component renderer { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component audio { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component guiText { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component networkView { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component guiElement { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component guiTexture { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component collider { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component collider2D { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component hingeJoint { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component particleEmitter { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern Component particleSystem { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern int layer { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        public extern bool active { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetActive(bool value);
        public extern bool activeSelf { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        public extern bool activeInHierarchy { [MethodImpl(MethodImplOptions.InternalCall)] get; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SetActiveRecursively(bool state);
        public extern string tag { [MethodImpl(MethodImplOptions.InternalCall)] get; [MethodImpl(MethodImplOptions.InternalCall)] set; }
        [MethodImpl(MethodImplOptions.InternalCall)] public extern bool CompareTag(string tag);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern GameObject FindGameObjectWithTag(string tag);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern GameObject[] FindGameObjectsWithTag(string tag);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Component AddComponent(string className);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void PlayAnimation(Object animation);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void StopAnimation();
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern GameObject Find(string name);
    }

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
