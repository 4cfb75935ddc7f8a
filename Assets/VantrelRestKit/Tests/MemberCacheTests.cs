// The member cache: one table per type in the order the mapper needs, first value kept for a name,
// constructors found once, adds from several threads all kept; and the type tests.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Reflection;
using System.Threading;
using CorvaTests;
using Vantrel;
using Vantrel.Reflection;

namespace VantrelTests
{
    public static class MemberCacheTests
    {
        sealed class Probe
        {
            public int built = 1;
        }

        [CorvaTest]
        public static void TablesAreBuiltOncePerTypeInPropertyThenFieldOrder()
        {
            int builds = 0;
            CacheResolver resolver = new CacheResolver((type, maps) =>
            {
                ++builds;
                foreach (PropertyInfo property in type.GetProperties(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
                    maps.Add(property.Name, new CacheResolver.MemberMap(property));
                foreach (FieldInfo field in type.GetFields(BindingFlags.Instance | BindingFlags.Public | BindingFlags.NonPublic))
                    maps.Add(field.Name, new CacheResolver.MemberMap(field));
            });
            Assert.True(resolver.LoadMaps(null) == null, "no type");
            Assert.True(resolver.LoadMaps(typeof(object)) == null, "the root object type");
            SafeDictionary<string, CacheResolver.MemberMap> first = resolver.LoadMaps(typeof(MappingRecords.Renamed));
            SafeDictionary<string, CacheResolver.MemberMap> second = resolver.LoadMaps(typeof(MappingRecords.Renamed));
            Assert.True(ReferenceEquals(first, second), "the cached table");
            Assert.Equal(1, builds, "built once");
            List<string> names = new List<string>();
            foreach (KeyValuePair<string, CacheResolver.MemberMap> entry in first)
                names.Add(entry.Key + ":" + (entry.Value.Member is PropertyInfo ? "property" : "field"));
            Assert.Equal("Name:property,m_Name:field", string.Join(",", names.ToArray()), "the property wins the name");

            CacheResolver.MemberMap name = first["Name"];
            MappingRecords.Renamed target = new MappingRecords.Renamed();
            name.Setter(target, 7);
            Assert.Equal((object)7, name.Getter(target), "the property's accessors");
            Assert.Equal(typeof(int), name.Type, "its type");
        }

        sealed class ReadOnlyMembers
        {
            public readonly int fixedValue = 3;
            public const int kConstant = 4;
            public int OnlyGet { get { return 5; } }
        }

        [CorvaTest]
        public static void ReadOnlyMembersHaveNoSetter()
        {
            SafeDictionary<string, CacheResolver.MemberMap> maps = new SafeDictionary<string, CacheResolver.MemberMap>();
            foreach (FieldInfo field in typeof(ReadOnlyMembers).GetFields(BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public))
                maps.Add(field.Name, new CacheResolver.MemberMap(field));
            maps.Add("OnlyGet", new CacheResolver.MemberMap(typeof(ReadOnlyMembers).GetProperty("OnlyGet")));
            Assert.True(maps["fixedValue"].Setter == null, "a read-only field");
            Assert.True(maps["kConstant"].Setter == null, "a constant");
            Assert.True(maps["OnlyGet"].Setter == null, "a property without a set accessor");
            Assert.Equal((object)3, maps["fixedValue"].Getter(new ReadOnlyMembers()), "still read");
            ReadOnlyMembers filled = Json.Decode<ReadOnlyMembers>("{\"fixedValue\":9,\"OnlyGet\":9}", null);
            Assert.Equal(3, filled.fixedValue, "left alone by the mapper");
        }

        [CorvaTest]
        public static void NewInstancesComeFromTheParameterlessConstructor()
        {
            object made = CacheResolver.GetNewInstance(typeof(Probe));
            Assert.True(made is Probe, "a probe");
            Assert.False(ReferenceEquals(made, CacheResolver.GetNewInstance(typeof(Probe))), "a new one each time");
            Assert.True(CacheResolver.GetNewInstance(typeof(MappingRecords.Point)) is MappingRecords.Point, "a struct");
            for (int attempt = 0; attempt < 2; ++attempt)
                Assert.Throws<MissingMethodException>(() => CacheResolver.GetNewInstance(typeof(MappingRecords.NoDefaultConstructor)),
                                                      "no parameterless constructor, every time");
        }

        [CorvaTest]
        public static void TheFirstValueAddedForAKeyIsKept()
        {
            SafeDictionary<string, int> map = new SafeDictionary<string, int>();
            map.Add("b", 1);
            map.Add("a", 2);
            map.Add("b", 3);
            List<string> entries = new List<string>();
            foreach (KeyValuePair<string, int> entry in map)
                entries.Add(entry.Key + "=" + entry.Value);
            Assert.Equal("b=1,a=2", string.Join(",", entries.ToArray()), "insertion order, first value");
            int value;
            Assert.False(map.TryGetValue("c", out value), "a missing key");
        }

        [CorvaTest]
        public static void AddsFromSeveralThreadsAreAllKept()
        {
            SafeDictionary<int, int> map = new SafeDictionary<int, int>();
            Thread[] threads = new Thread[4];
            for (int t = 0; t < threads.Length; ++t)
            {
                int start = t;
                threads[t] = new Thread(() =>
                {
                    for (int i = 0; i < 20000; ++i)
                        map.Add(i * 4 + start, start);
                    for (int i = 0; i < 20000; ++i)
                        map.Add(i, -1);
                });
            }
            foreach (Thread thread in threads)
                thread.Start();
            foreach (Thread thread in threads)
                thread.Join();
            Assert.Equal(80000, map.Count, "every key once");
            int value;
            for (int key = 0; key < 80000; ++key)
            {
                Assert.True(map.TryGetValue(key, out value), "key " + key);
                if (key >= 20000)
                    Assert.Equal(key % 4, value, "key " + key + " kept its first value");
            }
        }

        [CorvaTest]
        public static void TypeTests()
        {
            Type[] types = { typeof(IList<int>), typeof(ICollection<string>), typeof(IEnumerable<object>), typeof(List<int>),
                             typeof(IList), typeof(IDictionary<string, int>), typeof(Dictionary<string, int>), typeof(Hashtable),
                             typeof(JsonObject), typeof(int?), typeof(int), typeof(string) };
            string expected = "ICG,ICG,ICG,-,-,D,D,D,D,N,-,-";
            List<string> found = new List<string>();
            foreach (Type type in types)
            {
                string marks = (ReflectionHelpers.IsGenericCollectionInterface(type) ? "ICG" : "") +
                               (ReflectionHelpers.IsDictionaryType(type) ? "D" : "") + (ReflectionHelpers.IsNullableType(type) ? "N" : "");
                found.Add(marks.Length == 0 ? "-" : marks);
            }
            Assert.Equal(expected, string.Join(",", found.ToArray()), "collection interface, dictionary, nullable");
            Assert.True(ReflectionHelpers.ToNullable(null, typeof(int?)) == null, "null stays null");
            Assert.Equal((object)7, ReflectionHelpers.ToNullable(7L, typeof(int?)), "7 as int");
            Assert.Equal((object)2.5, ReflectionHelpers.ToNullable("2.5", typeof(double?)), "invariant text");
        }
    }
}
