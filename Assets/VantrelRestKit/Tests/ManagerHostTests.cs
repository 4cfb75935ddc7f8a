// The manager host in the engine: one object per manager type, named with the type's full name,
// a child of the host and kept across scene loads; the host recreated or adopted; native messages
// by object name reaching the manager; the main-thread queue and the lifecycle relay.
using System;
using System.Collections;
using System.Collections.Generic;
using System.Runtime.InteropServices;
using System.Threading;
using CorvaEngine;
using CorvaTests;
using Vantrel;

namespace VantrelTests
{
    public static class ManagerHostTests
    {
        // The shell's entry point for native glue: a message to the named object's scripts, queued
        // for the next frame.
        [DllImport("__Internal")]
        static extern void CorvaSendMessage(string objectName, string methodName, string message);

        [CorvaTest]
        public static IEnumerator InitializeMakesOneNamedChildOfTheHostThatSurvivesASceneLoad()
        {
            EventManagerBase.Initialize(typeof(KitTestManager));
            EventManagerBase.Initialize(typeof(KitTestManager));
            CorvaEngine.Object[] managers = CorvaEngine.Object.FindObjectsOfType(typeof(KitTestManager));
            Assert.Equal(1, managers.Length, "two calls, one manager");
            KitTestManager manager = (KitTestManager)managers[0];
            Assert.Equal("VantrelTests.KitTestManager", manager.gameObject.name, "named with the full type name");
            GameObject host = EventManagerBase.FindOrCreateHost();
            Assert.Equal("KitHost", host.name, "the host's name");
            Assert.True(host.name.Length <= 9, "at most nine characters");
            Assert.True(manager.transform.parent == host.transform, "a child of the host");
            Assert.True(GameObject.Find("VantrelTests.KitTestManager") == manager.gameObject, "found by its name");

            EventManagerBase.Initialize(typeof(SecondTestManager));
            Assert.Equal(2, host.transform.childCount, "a second type gets its own object");

            int level = Native.WriteTestLevel("HostTestsLevel");
            Assert.True(level > 0, "a level to load");
            Application.LoadLevel(level);
            yield return 2;
            Assert.True(GameObject.Find("HostTestsLevel") != null, "the level is loaded");
            Assert.True(manager != null, "the manager survived the load");
            Assert.True(host != null, "so did the host");
            Assert.True(manager.transform.parent == host.transform, "still its child");
            Assert.True(EventManagerBase.FindOrCreateHost() == host, "the same host");
        }


        [CorvaTest]
        public static IEnumerator ANativeMessageToTheManagersNameReachesIt()
        {
            EventManagerBase.Initialize(typeof(KitTestManager));
            KitTestManager.s_Received.Clear();
            CorvaSendMessage("VantrelTests.KitTestManager", "OnNativeEvent", "{\"score\":12,\"name\":\"p\\u00e9\",\"list\":[1.5]}");
            CorvaSendMessage("VantrelTests.KitTestManager", "OnNativeEvent", "[1]");
            Assert.Equal(0, KitTestManager.s_Received.Count, "delivered in the frame");
            yield return 1;
            Assert.Equal("{score=i12,name=s'p\\u00e9',list=[d1.5]} | not an object", string.Join(" | ", KitTestManager.s_Received.ToArray()),
                         "decoded by the manager, in order");
        }

        [CorvaTest]
        public static void AManagerThatCannotBeSetUpIsAFivePartWarning()
        {
            LogWatch log = new LogWatch();
            EventManagerBase.Initialize(typeof(SelfDestroyingTestManager));
            string expected = "Vantrel.EventManagerBase: could not create the manager VantrelTests.SelfDestroyingTestManager; native " +
                              "messages to the game object VantrelTests.SelfDestroyingTestManager are dropped";
            Assert.True(log.Lines.Contains(expected), "the warning: " + string.Join(" / ", log.Lines.ToArray()));
        }

        [CorvaTest]
        public static IEnumerator QueuedActionsRunOnTheMainThreadAtTheNextPassInOrder()
        {
            EventManagerBase.EnsureMainThreadQueue();
            MainThreadQueue queue = EventManagerBase.GetMainThreadQueue();
            Assert.True(queue != null, "the queue exists");
            Assert.True(queue.gameObject == EventManagerBase.FindOrCreateHost(), "on the host");
            EventManagerBase.EnsureMainThreadQueue();
            Assert.Equal(1, CorvaEngine.Object.FindObjectsOfType(typeof(MainThreadQueue)).Length, "only one");

            int mainThread = Thread.CurrentThread.ManagedThreadId;
            List<string> ran = new List<string>();
            Thread worker = new Thread(() =>
            {
                for (int i = 0; i < 100; ++i)
                {
                    int index = i;
                    queue.Enqueue(() => ran.Add(index + (Thread.CurrentThread.ManagedThreadId == mainThread ? "" : "!")));
                }
            });
            worker.Start();
            worker.Join();
            Assert.Equal(0, ran.Count, "nothing runs on the worker or before the pass");
            yield return 1;
            Assert.Equal(100, ran.Count, "all ran at the next pass");
            for (int i = 0; i < 100; ++i)
                Assert.Equal(i.ToString(), ran[i], "in order, on the main thread");

            ran.Clear();
            queue.Enqueue(() =>
            {
                ran.Add("first");
                queue.Enqueue(() => ran.Add("queued by the first"));
            });
            yield return 1;
            Assert.Equal("first", string.Join(",", ran.ToArray()), "an action queued by an action waits");
            yield return 1;
            Assert.Equal("first,queued by the first", string.Join(",", ran.ToArray()), "and runs one pass later");

            ran.Clear();
            LogWatch log = new LogWatch();
            queue.Enqueue(() => ran.Add("before"));
            queue.Enqueue(() => { throw new InvalidOperationException("queued failure"); });
            queue.Enqueue(() => ran.Add("after"));
            yield return 1;
            Assert.Equal("before,after", string.Join(",", ran.ToArray()), "a failing action does not stop the others");
            Assert.True(string.Join(" / ", log.Lines.ToArray()).Contains("queued failure"), "it is logged");
            yield return 1;
            Assert.Equal("before,after", string.Join(",", ran.ToArray()), "and nothing runs twice");

            // Idle for a while: the queue must still run what comes later.
            yield return 5;
            Assert.True(queue.enabled, "the queue stays enabled when idle");
            ran.Clear();
            queue.Enqueue(() => ran.Add("later"));
            yield return 1;
            Assert.Equal("later", string.Join(",", ran.ToArray()), "an action queued after an idle spell runs");
        }

        [CorvaTest]
        public static void TheRelayForwardsThePauseMessageToEveryListener()
        {
            LifecycleRelay relay = EventManagerBase.GetLifecycleRelay();
            Assert.True(relay == EventManagerBase.GetLifecycleRelay(), "one relay");
            Assert.True(relay.gameObject == EventManagerBase.FindOrCreateHost(), "on the host");
            List<string> heard = new List<string>();
            Action<bool> listener = paused => heard.Add("a" + paused);
            relay.ApplicationPaused += listener;
            relay.ApplicationPaused += paused => heard.Add("b" + paused);
            relay.SendMessage("OnApplicationPause", true);
            Assert.Equal("aTrue,bTrue", string.Join(",", heard.ToArray()), "both listeners with the flag");
            relay.ApplicationPaused -= listener;
            heard.Clear();
            relay.SendMessage("OnApplicationPause", false);
            Assert.Equal("bFalse", string.Join(",", heard.ToArray()), "a removed listener hears nothing");

            int calls = 0;
            Thread[] threads = new Thread[4];
            for (int t = 0; t < threads.Length; ++t)
            {
                threads[t] = new Thread(() =>
                {
                    for (int i = 0; i < 2000; ++i)
                        relay.ApplicationPaused += paused => Interlocked.Increment(ref calls);
                });
            }
            foreach (Thread thread in threads)
                thread.Start();
            foreach (Thread thread in threads)
                thread.Join();
            relay.SendMessage("OnApplicationPause", true);
            Assert.Equal(8000, calls, "no concurrent registration lost");
        }

        [CorvaTest]
        public static IEnumerator ADestroyedHostIsRecreatedAndAnExistingOneAdopted()
        {
            GameObject host = EventManagerBase.FindOrCreateHost();
            CorvaEngine.Object.Destroy(host);
            yield return 1;
            Assert.True(host == null, "destroyed");
            GameObject second = EventManagerBase.FindOrCreateHost();
            Assert.True(second != null && second != host, "a new host");
            Assert.Equal("KitHost", second.name, "with the name");
            Assert.True(EventManagerBase.GetLifecycleRelay().gameObject == second, "a destroyed relay is made again on the new host");

            CorvaEngine.Object.Destroy(second);
            yield return 1;
            GameObject existing = new GameObject("KitHost");
            Assert.True(EventManagerBase.FindOrCreateHost() == existing, "a host of that name in the scene is adopted");
            Assert.Equal(1, CountNamed("KitHost"), "no second host");
            EventManagerBase.Initialize(typeof(KitTestManager));
            KitTestManager manager = (KitTestManager)CorvaEngine.Object.FindObjectOfType(typeof(KitTestManager));
            Assert.True(manager != null && manager.transform.parent == existing.transform, "a manager made again under it");
        }

        static int CountNamed(string name)
        {
            int count = 0;
            foreach (CorvaEngine.Object found in CorvaEngine.Object.FindObjectsOfType(typeof(GameObject)))
                if (found.name == name)
                    ++count;
            return count;
        }
    }
}
