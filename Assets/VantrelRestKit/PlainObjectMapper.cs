// The plain codec's typed decode: a decoded dictionary (or a list of them) onto a type's fields and
// properties, by name, one setter table per type.
using System;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;

namespace Vantrel
{
    public class PlainObjectMapper
    {
        // Members of delegate types of this name are callbacks, not data.
        const string kExcludedTypePrefix = "Action";
        const string kRootNotObject = "Vantrel.PlainObjectMapper: the root key ";
        const string kRootNotObjectValue = " needs an object, but the decoded value is ";
        const string kMissingRootKey = " is not in the decoded object";
        const string kNotAList = "Vantrel.PlainObjectMapper: a list was asked for, but the decoded value is ";
        const string kElementNotObject = "Vantrel.PlainObjectMapper: a list element is not an object; the list ends before it";
        const string kMemberFailed = "Vantrel.PlainObjectMapper: could not set the member ";
        const BindingFlags kInstanceMembers = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        delegate void Setter(object target, object value);

        readonly Dictionary<Type, Dictionary<string, Setter>> m_Setters = new Dictionary<Type, Dictionary<string, Setter>>();

        public static T Decode<T>(string text, string rootKey)
        {
            return new PlainObjectMapper().DecodeAs<T>(text, rootKey);
        }

        T DecodeAs<T>(string text, string rootKey)
        {
            object value = Json.Decode(text);
            if (value == null)
                return default(T);
            if (rootKey != null)
            {
                IDictionary<string, object> root = value as IDictionary<string, object>;
                if (root == null)
                {
                    JsonLogger.LogObject(kRootNotObject + rootKey + kRootNotObjectValue + value);
                    return default(T);
                }
                if (!root.TryGetValue(rootKey, out value))
                {
                    JsonLogger.LogObject(kRootNotObject + rootKey + kMissingRootKey);
                    return default(T);
                }
            }
            Type type = typeof(T);
            if (type.IsGenericType && type.GetGenericTypeDefinition() == typeof(List<>))
            {
                System.Collections.IList list = (System.Collections.IList)Activator.CreateInstance(type);
                IList<object> elements = value as IList<object>;
                if (elements == null)
                {
                    JsonLogger.LogObject(kNotAList + value);
                    return default(T);
                }
                Type elementType = type.GetGenericArguments()[0];
                foreach (object element in elements)
                {
                    IDictionary<string, object> entries = element as IDictionary<string, object>;
                    if (entries == null)
                    {
                        JsonLogger.LogObject(kElementNotObject);
                        break;
                    }
                    list.Add(MapDictionary(elementType, entries));
                }
                return (T)list;
            }
            IDictionary<string, object> dictionary = value as IDictionary<string, object>;
            if (dictionary == null)
                return default(T);
            return (T)MapDictionary(type, dictionary);
        }

        object MapDictionary(Type type, IDictionary<string, object> dictionary)
        {
            object instance = Vantrel.Reflection.CacheResolver.GetNewInstance(type);
            Dictionary<string, Setter> setters = SettersOf(type);
            foreach (KeyValuePair<string, object> entry in dictionary)
            {
                Setter setter;
                if (!setters.TryGetValue(entry.Key, out setter))
                    continue;
                try
                {
                    setter(instance, entry.Value);
                }
                catch (Exception error)
                {
                    // The error's text: its object graph (methods, stack frames) is no data to write.
                    JsonLogger.LogObject(kMemberFailed + entry.Key + ": " + error.GetType().Name + ": " + error.Message);
                }
            }
            return instance;
        }

        // One table per type: a table built for one type names none of another's members.
        Dictionary<string, Setter> SettersOf(Type type)
        {
            Dictionary<string, Setter> setters;
            if (m_Setters.TryGetValue(type, out setters))
                return setters;
            setters = new Dictionary<string, Setter>();
            foreach (FieldInfo field in type.GetFields(kInstanceMembers))
            {
                if (field.FieldType.Name.StartsWith(kExcludedTypePrefix))
                    continue;
                FieldInfo member = field;
                setters[field.Name] = (target, value) => member.SetValue(target, Convert.ChangeType(value, member.FieldType, CultureInfo.InvariantCulture));
            }
            foreach (PropertyInfo property in type.GetProperties(kInstanceMembers))
            {
                MethodInfo set = property.GetSetMethod(true);
                if (set == null || property.PropertyType.Name.StartsWith(kExcludedTypePrefix))
                    continue;
                Type propertyType = property.PropertyType;
                setters[property.Name] = (target, value) => set.Invoke(target, new object[] { Convert.ChangeType(value, propertyType, CultureInfo.InvariantCulture) });
            }
            m_Setters[type] = setters;
            return setters;
        }
    }
}
