// Object queries by type and named messages under their registered names, and what the tests
// read back.
using System;
using System.Runtime.CompilerServices;

namespace CorvaEngine
{
    public partial class Object
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object[] FindObjectsOfType(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void DontDestroyOnLoad(Object target);
    }

    public partial class Component
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Component GetComponent(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Component[] GetComponents(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Array GetComponentsWithCorrectReturnType(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SendMessage(string methodName, object value, int options);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void BroadcastMessage(string methodName, object value, int options);
    }

    public partial class GameObject
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Component GetComponent(Type type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Component GetComponentByName(string type);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern Array GetComponentsInternal(Type type, bool useSearchTypeAsArrayReturnType, bool recursive, bool includeInactive, bool reverse);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SendMessageUpwards(string methodName, object value, int options);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void SendMessage(string methodName, object value, int options);
        [MethodImpl(MethodImplOptions.InternalCall)] public extern void BroadcastMessage(string methodName, object value, int options);
    }

    public sealed partial class Resources
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern Object[] FindObjectsOfTypeAll(Type type);
    }

    public static class QueryProbe
    {
        // Instance IDs in order, with the array's element type first; "null" for no array.
        static string Ids(Array found)
        {
            if (found == null) return "null";
            string r = found.GetType().GetElementType().Name + ":";
            foreach (object o in found) r += " " + ((Object)o).GetInstanceID();
            return r;
        }

        static string Id(Object o) { return (object)o == null ? "null" : "id " + o.GetInstanceID(); }

        // One query by name on a game object or a component; the exception's type and message when one raises.
        public static string Query(Object target, string what, Type type, string text, int flags)
        {
            GameObject g = target as GameObject;
            Component c = target as Component;
            try
            {
                switch (what)
                {
                    case "GameObject.GetComponent": return Id(g.GetComponent(type));
                    case "GameObject.GetComponentByName": return Id(g.GetComponentByName(text));
                    case "GameObject.GetComponentsInternal":
                        return Ids(g.GetComponentsInternal(type, (flags & 1) != 0, (flags & 2) != 0, (flags & 4) != 0, (flags & 8) != 0));
                    case "Component.GetComponent": return Id(c.GetComponent(type));
                    case "Component.GetComponents": return Ids(c.GetComponents(type));
                    case "Component.GetComponentsWithCorrectReturnType": return Ids(c.GetComponentsWithCorrectReturnType(type));
                    case "FindObjectsOfType": return Ids(Object.FindObjectsOfType(type));
                    case "FindObjectsOfTypeAll": return Ids(Resources.FindObjectsOfTypeAll(type));
                }
                return "unknown";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }

        // One message by name; "sent", or the exception's type and message.
        public static string Send(Object target, string how, string methodName, object value, int options)
        {
            GameObject g = target as GameObject;
            Component c = target as Component;
            try
            {
                switch (how)
                {
                    case "GameObject.SendMessage": g.SendMessage(methodName, value, options); break;
                    case "GameObject.SendMessageUpwards": g.SendMessageUpwards(methodName, value, options); break;
                    case "GameObject.BroadcastMessage": g.BroadcastMessage(methodName, value, options); break;
                    case "Component.SendMessage": c.SendMessage(methodName, value, options); break;
                    case "Component.BroadcastMessage": c.BroadcastMessage(methodName, value, options); break;
                    default: return "unknown";
                }
                return "sent";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
    }
}
