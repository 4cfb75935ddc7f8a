// Member tables and constructors of mapped types, looked up in the type descriptions once per type
// and kept as ready-made callbacks.
using System;
using System.Reflection;

namespace Vantrel.Reflection
{
    public class CacheResolver
    {
        public delegate object GetHandler(object source);
        public delegate void SetHandler(object target, object value);
        public delegate object CtorDelegate();
        public delegate void MemberMapLoader(Type type, SafeDictionary<string, MemberMap> memberMaps);

        public sealed class MemberMap
        {
            public readonly MemberInfo Member;
            public readonly Type Type;
            public readonly GetHandler Getter;
            public readonly SetHandler Setter;

            public MemberMap(PropertyInfo property)
            {
                Member = property;
                Type = property.PropertyType;
                MethodInfo get = property.GetGetMethod(true);
                MethodInfo set = property.GetSetMethod(true);
                if (get != null)
                    Getter = source => get.Invoke(source, null);
                if (set != null)
                    Setter = (target, value) => set.Invoke(target, new object[] { value });
            }

            public MemberMap(FieldInfo field)
            {
                Member = field;
                Type = field.FieldType;
                Getter = source => field.GetValue(source);
                if (!field.IsInitOnly && !field.IsLiteral)
                    Setter = (target, value) => field.SetValue(target, value);
            }
        }

        static readonly SafeDictionary<Type, CtorDelegate> s_ConstructorCache = new SafeDictionary<Type, CtorDelegate>();

        readonly MemberMapLoader m_Loader;
        readonly SafeDictionary<Type, SafeDictionary<string, MemberMap>> m_MemberMapsCache =
            new SafeDictionary<Type, SafeDictionary<string, MemberMap>>();

        public CacheResolver(MemberMapLoader memberMapLoader)
        {
            m_Loader = memberMapLoader;
        }

        public static object GetNewInstance(Type type)
        {
            CtorDelegate factory;
            if (s_ConstructorCache.TryGetValue(type, out factory))
                return factory();
            ConstructorInfo constructor = type.GetConstructor(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic,
                                                              null, Type.EmptyTypes, null);
            if (constructor != null)
                factory = () => constructor.Invoke(null);
            else if (type.IsValueType)
                factory = () => Activator.CreateInstance(type);
            else
                throw new MissingMethodException("Vantrel.Reflection.CacheResolver: the type " + type.FullName +
                                                 " has no parameterless constructor to create it with");
            s_ConstructorCache.Add(type, factory);
            return factory();
        }

        public SafeDictionary<string, MemberMap> LoadMaps(Type type)
        {
            if (type == null || type == typeof(object))
                return null;
            SafeDictionary<string, MemberMap> maps;
            if (m_MemberMapsCache.TryGetValue(type, out maps))
                return maps;
            maps = new SafeDictionary<string, MemberMap>();
            m_Loader(type, maps);
            m_MemberMapsCache.Add(type, maps);
            // Another thread may have stored its table first: the first one is kept.
            return m_MemberMapsCache[type];
        }
    }
}
