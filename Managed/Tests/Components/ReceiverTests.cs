// Bad receivers and arguments, a table per class: every call on a receiver without a native
// object (null, destroyed, made with new, of the wrong class) raises the null-reference exception,
// a component without a game object raises the engine's exception, and bad arguments end in the
// native side's argument exception or a neutral result; nothing reaches native code unchecked.
using System;
using System.Collections.Generic;
using System.Reflection;
using System.Reflection.Emit;
using CorvaEngine;
using CorvaTests.ApplicationTests;

namespace CorvaTests.Components
{
    public static class ReceiverTests
    {
        const string kDetached = "The component is not attached to any game object!";

        static void Use(object value) {}

        static KeyValuePair<string, Action<T>> M<T>(string name, Action<T> call)
        {
            return new KeyValuePair<string, Action<T>>(name, call);
        }

        static readonly KeyValuePair<string, Action<Component>>[] kComponentMembers = {
            M<Component>("transform", c => Use(c.transform)),
            M<Component>("InternalGetTransform", c => Use(c.InternalGetTransform())),
            M<Component>("rigidbody", c => Use(c.rigidbody)),
            M<Component>("camera", c => Use(c.camera)),
            M<Component>("light", c => Use(c.light)),
            M<Component>("animation", c => Use(c.animation)),
            M<Component>("renderer", c => Use(c.renderer)),
            M<Component>("audio", c => Use(c.audio)),
            M<Component>("guiText", c => Use(c.guiText)),
            M<Component>("guiTexture", c => Use(c.guiTexture)),
            M<Component>("collider", c => Use(c.collider)),
            M<Component>("GetComponent(Type)", c => Use(c.GetComponent(typeof(Marker)))),
            M<Component>("GetComponent<T>()", c => Use(c.GetComponent<Marker>())),
            M<Component>("GetComponents(Type)", c => Use(c.GetComponents(typeof(Marker)))),
            M<Component>("GetComponents<T>()", c => Use(c.GetComponents<Marker>())),
            M<Component>("SendMessage(name, value, options)", c => c.SendMessage("Ping", null, SendMessageOptions.DontRequireReceiver)),
            M<Component>("SendMessage(name)", c => c.SendMessage("Ping")),
            M<Component>("BroadcastMessage(name, value, options)", c => c.BroadcastMessage("Ping", null, SendMessageOptions.DontRequireReceiver)),
            M<Component>("BroadcastMessage(name)", c => c.BroadcastMessage("Ping")),
        };

        // Forwarded through gameObject in managed code: for a component without one, that is null.
        static readonly KeyValuePair<string, Action<Component>>[] kComponentForwards = {
            M<Component>("GetComponent(string)", c => Use(c.GetComponent("Marker"))),
            M<Component>("GetComponentInChildren(Type)", c => Use(c.GetComponentInChildren(typeof(Marker)))),
            M<Component>("GetComponentInChildren<T>()", c => Use(c.GetComponentInChildren<Marker>())),
            M<Component>("GetComponentsInChildren(Type)", c => Use(c.GetComponentsInChildren(typeof(Marker)))),
            M<Component>("GetComponentsInChildren(Type, true)", c => Use(c.GetComponentsInChildren(typeof(Marker), true))),
            M<Component>("GetComponentsInChildren<T>(true)", c => Use(c.GetComponentsInChildren<Marker>(true))),
            M<Component>("GetComponentsInChildren<T>()", c => Use(c.GetComponentsInChildren<Marker>())),
        };

        static readonly KeyValuePair<string, Action<GameObject>>[] kGameObjectMembers = {
            M<GameObject>("transform", g => Use(g.transform)), M<GameObject>("rigidbody", g => Use(g.rigidbody)),
            M<GameObject>("rigidbody2D", g => Use(g.rigidbody2D)), M<GameObject>("camera", g => Use(g.camera)),
            M<GameObject>("light", g => Use(g.light)), M<GameObject>("animation", g => Use(g.animation)),
            M<GameObject>("constantForce", g => Use(g.constantForce)), M<GameObject>("renderer", g => Use(g.renderer)),
            M<GameObject>("audio", g => Use(g.audio)), M<GameObject>("guiText", g => Use(g.guiText)),
            M<GameObject>("networkView", g => Use(g.networkView)), M<GameObject>("guiElement", g => Use(g.guiElement)),
            M<GameObject>("guiTexture", g => Use(g.guiTexture)), M<GameObject>("collider", g => Use(g.collider)),
            M<GameObject>("collider2D", g => Use(g.collider2D)), M<GameObject>("hingeJoint", g => Use(g.hingeJoint)),
            M<GameObject>("particleEmitter", g => Use(g.particleEmitter)), M<GameObject>("particleSystem", g => Use(g.particleSystem)),
            M<GameObject>("layer", g => Use(g.layer)), M<GameObject>("layer :=", g => g.layer = 1),
            M<GameObject>("active", g => Use(g.active)), M<GameObject>("active :=", g => g.active = true),
            M<GameObject>("SetActive", g => g.SetActive(true)), M<GameObject>("activeSelf", g => Use(g.activeSelf)),
            M<GameObject>("activeInHierarchy", g => Use(g.activeInHierarchy)), M<GameObject>("SetActiveRecursively", g => g.SetActiveRecursively(true)),
            M<GameObject>("isStatic", g => Use(g.isStatic)), M<GameObject>("isStatic :=", g => g.isStatic = false),
            M<GameObject>("isStaticBatchable", g => Use(g.isStaticBatchable)),
            M<GameObject>("tag", g => Use(g.tag)), M<GameObject>("tag :=", g => g.tag = "Untagged"),
            M<GameObject>("GetComponent(Type)", g => Use(g.GetComponent(typeof(Marker)))),
            M<GameObject>("GetComponent<T>()", g => Use(g.GetComponent<Marker>())),
            M<GameObject>("GetComponent(string)", g => Use(g.GetComponent("Marker"))),
            M<GameObject>("GetComponentInChildren(Type)", g => Use(g.GetComponentInChildren(typeof(Marker)))),
            M<GameObject>("GetComponentInChildren<T>()", g => Use(g.GetComponentInChildren<Marker>())),
            M<GameObject>("GetComponentInParent(Type)", g => Use(g.GetComponentInParent(typeof(Marker)))),
            M<GameObject>("GetComponentInParent<T>()", g => Use(g.GetComponentInParent<Marker>())),
            M<GameObject>("GetComponents(Type)", g => Use(g.GetComponents(typeof(Marker)))),
            M<GameObject>("GetComponents<T>()", g => Use(g.GetComponents<Marker>())),
            M<GameObject>("GetComponentsInChildren(Type)", g => Use(g.GetComponentsInChildren(typeof(Marker)))),
            M<GameObject>("GetComponentsInChildren(Type, true)", g => Use(g.GetComponentsInChildren(typeof(Marker), true))),
            M<GameObject>("GetComponentsInChildren<T>(true)", g => Use(g.GetComponentsInChildren<Marker>(true))),
            M<GameObject>("GetComponentsInChildren<T>()", g => Use(g.GetComponentsInChildren<Marker>())),
            M<GameObject>("GetComponentsInParent(Type)", g => Use(g.GetComponentsInParent(typeof(Marker)))),
            M<GameObject>("GetComponentsInParent(Type, true)", g => Use(g.GetComponentsInParent(typeof(Marker), true))),
            M<GameObject>("GetComponentsInParent<T>(true)", g => Use(g.GetComponentsInParent<Marker>(true))),
            M<GameObject>("GetComponentsInParent<T>()", g => Use(g.GetComponentsInParent<Marker>())),
            M<GameObject>("SendMessage(name, value, options)", g => g.SendMessage("Ping", null, SendMessageOptions.DontRequireReceiver)),
            M<GameObject>("SendMessage(name)", g => g.SendMessage("Ping")),
            M<GameObject>("SendMessageUpwards(name, value, options)", g => g.SendMessageUpwards("Ping", null, SendMessageOptions.DontRequireReceiver)),
            M<GameObject>("SendMessageUpwards(name)", g => g.SendMessageUpwards("Ping")),
            M<GameObject>("BroadcastMessage(name, value, options)", g => g.BroadcastMessage("Ping", null, SendMessageOptions.DontRequireReceiver)),
            M<GameObject>("BroadcastMessage(name)", g => g.BroadcastMessage("Ping")),
            M<GameObject>("AddComponent(string)", g => Use(g.AddComponent("Marker"))),
            M<GameObject>("AddComponent(Type)", g => Use(g.AddComponent(typeof(Marker)))),
            M<GameObject>("AddComponent<T>()", g => Use(g.AddComponent<Marker>())),
        };

        static void EachRaises<TReceiver, TException>(string receiver, TReceiver r, KeyValuePair<string, Action<TReceiver>>[] members,
                                                      string message, List<string> wrong) where TException : Exception
        {
            foreach (var member in members)
            {
                try
                {
                    member.Value(r);
                    wrong.Add(member.Key + " on " + receiver + ": nothing raised");
                }
                catch (TException e)
                {
                    if (message != null && e.Message != message)
                        wrong.Add(member.Key + " on " + receiver + ": \"" + e.Message + "\"");
                }
                catch (Exception e)
                {
                    wrong.Add(member.Key + " on " + receiver + ": " + e.GetType().Name + " " + e.Message);
                }
            }
        }

        static void Report(List<string> wrong)
        {
            if (wrong.Count > 0)
                Assert.Fail(string.Join("; ", wrong.ToArray()));
        }

        [CorvaTest]
        public static void ComponentsWithoutANativeObjectRaiseTheNullReferenceException()
        {
            GameObject holder = new GameObject("Dead components", typeof(Marker));
            Marker destroyed = holder.GetComponent<Marker>();
            CorvaEngine.Object.DestroyImmediate(destroyed);
            Marker madeWithNew = new Marker();
            List<string> wrong = new List<string>();
            foreach (var receiver in new[] { new KeyValuePair<string, Marker>("null", null),
                                             new KeyValuePair<string, Marker>("a destroyed script", destroyed),
                                             new KeyValuePair<string, Marker>("a script made with new", madeWithNew) })
            {
                EachRaises<Component, NullReferenceException>(receiver.Key, receiver.Value, kComponentMembers, null, wrong);
                EachRaises<Component, NullReferenceException>(receiver.Key, receiver.Value, kComponentForwards, null, wrong);
                try { Use(receiver.Value.gameObject); wrong.Add("gameObject on " + receiver.Key + ": nothing raised"); }
                catch (NullReferenceException) {}
                try { Use(receiver.Value.enabled); wrong.Add("enabled on " + receiver.Key + ": nothing raised"); }
                catch (NullReferenceException) {}
                try { receiver.Value.enabled = false; wrong.Add("enabled := on " + receiver.Key + ": nothing raised"); }
                catch (NullReferenceException) {}
            }
            CorvaEngine.Object.DestroyImmediate(holder);
            Report(wrong);
        }

        [CorvaTest]
        public static void ADetachedComponentRaisesTheEngineExceptionExceptForItsGameObject()
        {
            Transform loose = Native.MakeDetachedTransform();
            Assert.True(loose != null, "a live transform");
            Assert.True((object)loose.gameObject == null, "gameObject answers null");
            List<string> wrong = new List<string>();
            EachRaises<Component, CorvaException>("a detached transform", loose, kComponentMembers, kDetached, wrong);
            // The managed forwards go through that null game object.
            EachRaises<Component, NullReferenceException>("a detached transform", loose, kComponentForwards, null, wrong);
            CorvaEngine.Object.DestroyImmediate(loose);
            Report(wrong);
        }

        [CorvaTest]
        public static void GameObjectsWithoutANativeObjectRaiseTheNullReferenceException()
        {
            GameObject destroyed = new GameObject("Destroyed");
            CorvaEngine.Object.DestroyImmediate(destroyed);
            List<string> wrong = new List<string>();
            EachRaises<GameObject, NullReferenceException>("null", null, kGameObjectMembers, null, wrong);
            EachRaises<GameObject, NullReferenceException>("a destroyed game object", destroyed, kGameObjectMembers, null, wrong);
            Assert.True((object)destroyed.gameObject == (object)destroyed, "gameObject is the wrapper itself, dead or not");
            // CompareTag reads the tag name before the receiver: an undefined one raises first.
            CorvaException undefined = Assert.Throws<CorvaException>(() => destroyed.CompareTag("NoSuchTag"), "CompareTag of an undefined tag");
            Assert.Equal("Tag: NoSuchTag is not defined!", undefined.Message);
            Report(wrong);
        }

        // An instance member called on an object of another class, as unverified code could.
        static Action<object> OnAnyObject(MethodInfo member)
        {
            DynamicMethod call = new DynamicMethod("CallOnAnyObject", null, new[] { typeof(object) }, typeof(ReceiverTests).Module, true);
            ILGenerator il = call.GetILGenerator();
            il.Emit(OpCodes.Ldarg_0);
            ParameterInfo[] parameters = member.GetParameters();
            foreach (ParameterInfo p in parameters)
            {
                if (p.ParameterType == typeof(Type))
                    il.Emit(OpCodes.Ldtoken, typeof(Marker));
                if (p.ParameterType == typeof(Type))
                    il.Emit(OpCodes.Call, typeof(Type).GetMethod("GetTypeFromHandle"));
                else if (p.ParameterType == typeof(bool))
                    il.Emit(OpCodes.Ldc_I4_1);
            }
            il.Emit(OpCodes.Call, member);
            if (member.ReturnType != typeof(void))
                il.Emit(OpCodes.Pop);
            il.Emit(OpCodes.Ret);
            return (Action<object>)call.CreateDelegate(typeof(Action<object>));
        }

        [CorvaTest]
        public static void ReceiversOfTheWrongClassRaiseTheNullReferenceException()
        {
            GameObject holder = new GameObject("Wrong class", typeof(Marker));
            Transform transform = holder.transform;
            var cases = new Tuple<string, MethodInfo, object>[] {
                Tuple.Create("Behaviour.enabled on a Transform", typeof(Behaviour).GetProperty("enabled").GetGetMethod(), (object)transform),
                Tuple.Create("Behaviour.enabled := on a Transform", typeof(Behaviour).GetProperty("enabled").GetSetMethod(), (object)transform),
                Tuple.Create("GameObject.GetComponent(Type) on a Transform", typeof(GameObject).GetMethod("GetComponent", new[] { typeof(Type) }), (object)transform),
                Tuple.Create("GameObject.activeInHierarchy on a script", typeof(GameObject).GetProperty("activeInHierarchy").GetGetMethod(), (object)holder.GetComponent<Marker>()),
                Tuple.Create("GameObject.GetComponentInChildren(Type) on a Transform", typeof(GameObject).GetMethod("GetComponentInChildren", new[] { typeof(Type) }), (object)transform),
                Tuple.Create("Component.GetComponent(Type) on a GameObject", typeof(Component).GetMethod("GetComponent", new[] { typeof(Type) }), (object)holder),
                Tuple.Create("Component.transform on a GameObject", typeof(Component).GetProperty("transform").GetGetMethod(), (object)holder),
                Tuple.Create("Component.gameObject on a GameObject", typeof(Component).GetProperty("gameObject").GetGetMethod(), (object)holder),
            };
            List<string> wrong = new List<string>();
            foreach (var c in cases)
            {
                try
                {
                    OnAnyObject(c.Item2)(c.Item3);
                    wrong.Add(c.Item1 + ": nothing raised");
                }
                catch (NullReferenceException) {}
                catch (Exception e) { wrong.Add(c.Item1 + ": " + e.GetType().Name + " " + e.Message); }
            }
            Assert.True(holder.activeInHierarchy && holder.GetComponent<Marker>().enabled, "the objects are unharmed");
            CorvaEngine.Object.DestroyImmediate(holder);
            Report(wrong);
        }

        [CorvaTest]
        public static void BadArgumentsEndInTheArgumentExceptionOrANeutralResult()
        {
            GameObject holder = new GameObject("Arguments", typeof(Marker));
            Marker marker = holder.GetComponent<Marker>();
            // A null type is refused by the single lookups, which need a class to match.
            Assert.Throws<ArgumentException>(() => holder.GetComponent((Type)null), "GameObject.GetComponent(null)");
            Assert.Throws<ArgumentException>(() => marker.GetComponent((Type)null), "Component.GetComponent(null)");
            Assert.Throws<ArgumentException>(() => holder.GetComponentInChildren(null), "GetComponentInChildren(null)");
            Assert.Throws<ArgumentException>(() => holder.GetComponentInParent(null), "GetComponentInParent(null)");
            // Types that are no component class find nothing.
            foreach (Type odd in new[] { typeof(string), typeof(Vector3), typeof(NotAScript) })
            {
                Assert.True((object)holder.GetComponent(odd) == null, "GetComponent " + odd.Name);
                Assert.True((object)marker.GetComponent(odd) == null, "Component.GetComponent " + odd.Name);
                Assert.Equal(0, holder.GetComponents(odd).Length, "GetComponents " + odd.Name);
                Assert.Equal(0, holder.GetComponentsInChildren(odd, true).Length, "GetComponentsInChildren " + odd.Name);
                Assert.Equal(0, holder.GetComponentsInParent(odd, true).Length, "GetComponentsInParent " + odd.Name);
                Assert.Equal(0, marker.GetComponents(odd).Length, "Component.GetComponents " + odd.Name);
            }
            // The plural lookups answer an empty array of components for no type at all.
            Assert.Equal(typeof(Component), holder.GetComponents(null).GetType().GetElementType(), "GetComponents(null)");
            Assert.Equal(0, holder.GetComponentsInChildren(null).Length, "GetComponentsInChildren(null)");
            Assert.Equal(0, marker.GetComponents(null).Length, "Component.GetComponents(null)");
            Assert.True((object)holder.GetComponent((string)null) == null, "GetComponent of a null name");
            Assert.True((object)holder.GetComponent("NoSuchClass") == null, "GetComponent of an unknown name");
            Assert.True((object)marker.GetComponent("") == null, "Component.GetComponent of an empty name");

            // Adding: nothing is added, the reason is logged, the object keeps what it had.
            Native.ClearCapturedLog();
            Assert.True((object)holder.AddComponent((Type)null) == null, "AddComponent(null type)");
            Assert.True((object)holder.AddComponent(typeof(string)) == null, "AddComponent(string)");
            Assert.Equal(1, CapturedLog.CountContaining("Can't add component because class 'String' doesn't exist!"), "its reason");
            Assert.True((object)holder.AddComponent(typeof(NotAScript)) == null, "AddComponent of a class that is no script");
            Assert.True((object)holder.AddComponent("NoSuchClass") == null, "AddComponent of an unknown name");
            Assert.True((object)holder.AddComponent((string)null) == null, "AddComponent of a null name");
            Assert.Equal(2, holder.GetComponents(typeof(Component)).Length, "still the transform and the script");

            // Messages with a null name reach nobody and raise nothing.
            holder.SendMessage(null);
            holder.SendMessageUpwards(null, SendMessageOptions.DontRequireReceiver);
            holder.BroadcastMessage(null, null);
            marker.SendMessage(null, 1);
            marker.BroadcastMessage(null);

            // A null element of the constructor's types adds nothing; a null array raises after the
            // object is made.
            GameObject partial = new GameObject("Partial", typeof(Marker), null, typeof(OtherMarker));
            Assert.Equal(3, partial.GetComponents(typeof(Component)).Length, "transform and the two scripts");
            Assert.Throws<NullReferenceException>(() => new GameObject("No types", (Type[])null), "a null type array");
            Assert.True(GameObject.Find("No types") != null, "the object was made first");
            CorvaEngine.Object.DestroyImmediate(GameObject.Find("No types"));
            Assert.True((object)GameObject.Find(null) == null, "Find(null)");
            CorvaEngine.Object.DestroyImmediate(partial);
            CorvaEngine.Object.DestroyImmediate(holder);
        }
    }
}
