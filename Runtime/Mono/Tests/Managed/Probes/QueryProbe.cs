// Object queries by type and named messages, read back.
using System;

namespace CorvaEngine
{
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
                    case "GameObject.SendMessage": g.SendMessage(methodName, value, (SendMessageOptions)options); break;
                    case "GameObject.SendMessageUpwards": g.SendMessageUpwards(methodName, value, (SendMessageOptions)options); break;
                    case "GameObject.BroadcastMessage": g.BroadcastMessage(methodName, value, (SendMessageOptions)options); break;
                    case "Component.SendMessage": c.SendMessage(methodName, value, (SendMessageOptions)options); break;
                    case "Component.BroadcastMessage": c.BroadcastMessage(methodName, value, (SendMessageOptions)options); break;
                    default: return "unknown";
                }
                return "sent";
            }
            catch (Exception e) { return e.GetType().Name + ":" + e.Message; }
        }
    }
}
