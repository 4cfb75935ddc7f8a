// The default value mapper: objects become JSON objects of their members, decoded values become
// typed objects member by member, from member tables built once per type.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Globalization;
using System.Reflection;
using Vantrel.Reflection;

namespace Vantrel
{
    public class ReflectionValueMapper : IJsonValueMapper
    {
        // The first is written; all three are read.
        static readonly string[] s_DateTimeFormats = { "yyyy-MM-ddTHH:mm:ss.FFFFFFFZ", "yyyy-MM-ddTHH:mm:ssZ", "yyyy-MM-ddTHH:mm:ss" };
        static readonly DateTime s_Epoch = new DateTime(1970, 1, 1, 0, 0, 0, DateTimeKind.Utc);
        const BindingFlags kInstanceMembers = BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic;

        protected readonly CacheResolver CacheResolver;

        public ReflectionValueMapper()
        {
            CacheResolver = new CacheResolver(BuildMemberMaps);
        }

        public virtual bool TryConvertToJsonValue(object value, out object replacement)
        {
            if (TryConvertKnownType(value, out replacement))
                return true;
            return TryConvertUnknownType(value, out replacement);
        }

        public virtual object MapToType(object value, Type type)
        {
            object result;
            if (value is string)
            {
                string text = (string)value;
                if (text.Length > 0 && (type == typeof(DateTime) || type == typeof(DateTime?)))
                    result = DateTime.ParseExact(text, s_DateTimeFormats, CultureInfo.InvariantCulture,
                                                 DateTimeStyles.AssumeUniversal | DateTimeStyles.AdjustToUniversal);
                else
                    result = text;
            }
            else if (value is bool)
                result = value;
            else if (value == null)
                result = null;
            else if ((value is long && type == typeof(long)) || (value is double && type == typeof(double)))
                result = value;
            else if (value is double || value is long)
            {
                if (value is long && type == typeof(DateTime))
                    result = s_Epoch.AddSeconds((long)value);
                else if (typeof(IConvertible).IsAssignableFrom(type))
                    result = Convert.ChangeType(value, type, CultureInfo.InvariantCulture);
                else
                    result = value;
            }
            else if (value is IDictionary<string, object>)
                return MapObject((IDictionary<string, object>)value, type);
            else if (value is IList<object>)
                return MapList((IList<object>)value, type);
            else
                return null;
            if (ReflectionHelpers.IsNullableType(type))
                return ReflectionHelpers.ToNullable(result, type);
            return result;
        }

        object MapObject(IDictionary<string, object> decoded, Type type)
        {
            if (ReflectionHelpers.IsDictionaryType(type))
            {
                Type[] arguments = type.GetGenericArguments();
                if (arguments.Length != 2 || arguments[0] != typeof(string))
                    throw new NotSupportedException("Vantrel.ReflectionValueMapper: cannot map an object onto " + type.FullName +
                                                    ": only dictionaries with text keys are supported");
                IDictionary dictionary = (IDictionary)CacheResolver.GetNewInstance(typeof(Dictionary<,>).MakeGenericType(arguments));
                foreach (KeyValuePair<string, object> entry in decoded)
                    dictionary.Add(entry.Key, MapToType(entry.Value, arguments[1]));
                return dictionary;
            }
            object target = CacheResolver.GetNewInstance(type);
            SafeDictionary<string, CacheResolver.MemberMap> maps = CacheResolver.LoadMaps(type);
            if (maps == null)
                return decoded;
            foreach (KeyValuePair<string, CacheResolver.MemberMap> member in maps)
            {
                object entry;
                if (member.Value.Setter != null && decoded.TryGetValue(member.Key, out entry))
                    member.Value.Setter(target, MapToType(entry, member.Value.Type));
            }
            return target;
        }

        object MapList(IList<object> decoded, Type type)
        {
            if (type.IsArray)
            {
                Type element = type.GetElementType();
                Array array = Array.CreateInstance(element, decoded.Count);
                for (int i = 0; i < decoded.Count; ++i)
                    array.SetValue(MapToType(decoded[i], element), i);
                return array;
            }
            if (ReflectionHelpers.IsGenericCollectionInterface(type) || typeof(IList).IsAssignableFrom(type))
            {
                Type[] arguments = type.GetGenericArguments();
                if (arguments.Length == 0)
                    throw new NotSupportedException("Vantrel.ReflectionValueMapper: cannot map an array onto " + type.FullName +
                                                    ": the list type names no element type");
                IList list = (IList)CacheResolver.GetNewInstance(typeof(List<>).MakeGenericType(arguments[0]));
                foreach (object element in decoded)
                    list.Add(MapToType(element, arguments[0]));
                return list;
            }
            return null;
        }

        protected virtual bool TryConvertUnknownType(object value, out object replacement)
        {
            replacement = null;
            Type type = value.GetType();
            if (type.FullName == null)
                return false;
            JsonObject members = new JsonObject();
            SafeDictionary<string, CacheResolver.MemberMap> maps = CacheResolver.LoadMaps(type);
            if (maps != null)
            {
                foreach (KeyValuePair<string, CacheResolver.MemberMap> member in maps)
                    if (member.Value.Getter != null)
                        members.Add(member.Key, member.Value.Getter(value));
            }
            replacement = members;
            return true;
        }

        protected virtual bool TryConvertKnownType(object value, out object replacement)
        {
            if (value is DateTime)
                replacement = ((DateTime)value).ToUniversalTime().ToString(s_DateTimeFormats[0], CultureInfo.InvariantCulture);
            else if (value is Guid)
                replacement = ((Guid)value).ToString("D");
            else if (value is Uri)
                replacement = value.ToString();
            else if (value is Enum)
                replacement = ConvertEnum((Enum)value);
            else
            {
                replacement = null;
                return false;
            }
            return true;
        }

        protected virtual object ConvertEnum(Enum value)
        {
            return Convert.ToDouble(value, CultureInfo.InvariantCulture);
        }

        protected virtual void BuildMemberMaps(Type type, SafeDictionary<string, CacheResolver.MemberMap> memberMaps)
        {
            foreach (PropertyInfo property in type.GetProperties(kInstanceMembers))
            {
                // An indexer cannot be read or written without its index.
                if (property.GetIndexParameters().Length == 0)
                    memberMaps.Add(property.Name, new CacheResolver.MemberMap(property));
            }
            foreach (FieldInfo field in type.GetFields(kInstanceMembers))
                memberMaps.Add(field.Name, new CacheResolver.MemberMap(field));
        }
    }
}
