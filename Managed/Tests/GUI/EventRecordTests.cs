// The script's Event over its native record: each field set and read back, command names, deep
// copies, a record that is gone, records handed over by address (only those the engine made are
// taken), the GUI event queue popped into an event, and events made and dropped by the thousand.
using System;
using System.Collections.Generic;
using System.Reflection;
using CorvaEngine;

namespace CorvaTests.GUITests
{
    public static class EventRecordTests
    {
        const BindingFlags Members = BindingFlags.Instance | BindingFlags.Static | BindingFlags.Public | BindingFlags.NonPublic;

        static object Call(object target, string method, params object[] args)
        {
            Type type = typeof(Event);
            foreach (MethodInfo m in type.GetMethods(Members))
                if (m.Name == method && m.GetParameters().Length == args.Length)
                {
                    try
                    {
                        return m.Invoke(m.IsStatic ? null : target, args);
                    }
                    catch (TargetInvocationException e)
                    {
                        throw e.InnerException;
                    }
                }
            throw new MissingMethodException("Event", method);
        }

        static IntPtr Record(Event e) { return (IntPtr)typeof(Event).GetField("m_Ptr", Members).GetValue(e); }
        static void SetRecord(Event e, IntPtr value) { typeof(Event).GetField("m_Ptr", Members).SetValue(e, value); }

        [CorvaTest]
        public static void ANewEventIsIgnoredAtTheOriginWithNoCommand()
        {
            Event e = new Event();
            Assert.Equal(EventType.Ignore, e.rawType);
            Assert.Equal(Vector2.zero, e.mousePosition, "position");
            Assert.Equal(Vector2.zero, e.delta, "delta");
            Assert.Equal("", e.commandName, "no command");
            e.Use();
            Assert.Equal(EventType.Used, e.rawType, "used");
            e.type = EventType.MouseDrag;
            Assert.Equal(EventType.MouseDrag, e.rawType, "set_type writes the record");
        }

        [CorvaTest]
        public static void EveryFieldReadsBackWhatWasSetWithTheRecordsWidths()
        {
            Event e = new Event();
            e.keyCode = (KeyCode)(65536 + 13);
            Assert.Equal(13, (int)e.keyCode, "keyCode keeps its low 16 bits");
            e.character = '\u00e9';
            Assert.Equal('\u00e9', e.character, "character");
            e.character = '\uffff';
            Assert.Equal('\uffff', e.character, "the top character");
            foreach (int flags in new[] { -1, 0x12345, 0 })
            {
                e.modifiers = (EventModifiers)flags;
                Assert.Equal(flags, (int)e.modifiers, "modifiers " + flags);
            }
            foreach (int count in new[] { 0, -1, int.MinValue, int.MaxValue, 3 })
            {
                e.clickCount = count;
                Assert.Equal(count, e.clickCount, "click count " + count);
            }
            foreach (int button in new[] { 0, 2, -5, int.MaxValue })
            {
                e.button = button;
                Assert.Equal(button, e.button, "button " + button);
            }
            e.pressure = float.NaN;
            Assert.True(float.IsNaN(e.pressure), "NaN pressure stays NaN");
            e.pressure = -0.5f;
            Assert.Equal(-0.5f, e.pressure, "pressure");
            e.mousePosition = new Vector2(1e30f, -3.25f);
            Assert.Equal(new Vector2(1e30f, -3.25f), e.mousePosition, "position whole");
            e.delta = new Vector2(float.PositiveInfinity, 7f);
            Assert.Equal(new Vector2(float.PositiveInfinity, 7f), e.delta, "delta whole");
            foreach (EventType type in new[] { EventType.MouseDown, EventType.KeyUp, EventType.Used, (EventType)1000 })
            {
                e.type = type;
                Assert.Equal(type, e.rawType, "type " + (int)type);
            }
        }

        [CorvaTest]
        public static void CommandNamesOfAnyTextRoundTripAndNullStoresNone()
        {
            Event e = new Event();
            string[] names = { "Copy", "S\u00e9lection \u65e5\u672c", new string('x', 10000), "" };
            foreach (string name in names)
            {
                e.commandName = name;
                Assert.Equal(name, e.commandName, "length " + name.Length);
            }
            e.commandName = null;
            Assert.Equal("", e.commandName, "null stores no name");
            e.commandName = "{0} %s %n";
            Assert.Equal("{0} %s %n", e.commandName, "never used as a format");
        }

        [CorvaTest]
        public static void ACopyIsDeepAndACopyOfNullRaises()
        {
            Event first = new Event();
            first.commandName = "Paste";
            first.mousePosition = new Vector2(4, 5);
            Event second = new Event(first);
            Assert.Equal("Paste", second.commandName);
            Assert.Equal(new Vector2(4, 5), second.mousePosition);
            second.commandName = "Cut";
            Assert.Equal("Paste", first.commandName, "changing the copy's name leaves the first");
            Assert.NotEqual(Record(first), Record(second), "two records");
            NullReferenceException raised = Assert.Throws<NullReferenceException>(() => Call(new Event(), "InitCopy", new object[] { null }), "a copy of null");
            Assert.True(raised.Message.Contains("GetRef"), raised.Message);
        }

        [CorvaTest]
        public static void AnEventWithoutItsRecordRaisesGetRefFromEveryMemberAndCleansUpOnce()
        {
            Event e = new Event();
            Call(e, "Cleanup");
            Assert.Equal(IntPtr.Zero, Record(e), "the field cleared");
            Call(e, "Cleanup");
            var members = new Dictionary<string, Action>
            {
                {"rawType", () => { var v = e.rawType; }},
                {"type", () => { var v = e.type; }},
                {"set_type", () => e.type = EventType.MouseUp},
                {"GetTypeForControl", () => e.GetTypeForControl(1)},
                {"mousePosition", () => { var v = e.mousePosition; }},
                {"set_mousePosition", () => e.mousePosition = Vector2.zero},
                {"delta", () => { var v = e.delta; }},
                {"set_delta", () => e.delta = Vector2.zero},
                {"button", () => { var v = e.button; }},
                {"set_button", () => e.button = 1},
                {"modifiers", () => { var v = e.modifiers; }},
                {"set_modifiers", () => e.modifiers = 0},
                {"pressure", () => { var v = e.pressure; }},
                {"set_pressure", () => e.pressure = 1},
                {"clickCount", () => { var v = e.clickCount; }},
                {"set_clickCount", () => e.clickCount = 1},
                {"character", () => { var v = e.character; }},
                {"set_character", () => e.character = 'a'},
                {"commandName", () => { var v = e.commandName; }},
                {"set_commandName", () => e.commandName = "x"},
                {"keyCode", () => { var v = e.keyCode; }},
                {"set_keyCode", () => e.keyCode = KeyCode.A},
                {"Use", () => e.Use()},
                {"PopEvent", () => Event.PopEvent(e)},
                {"InitCopy of it", () => new Event(e)},
            };
            foreach (KeyValuePair<string, Action> member in members)
            {
                NullReferenceException raised = Assert.Throws<NullReferenceException>(member.Value, member.Key);
                Assert.True(raised.Message.Contains("GetRef"), member.Key + ": " + raised.Message);
            }
        }

        [CorvaTest]
        public static void OnlyRecordsTheEngineMadeAreTakenByAddress()
        {
            Event owner = new Event();
            owner.commandName = "Owned";
            owner.clickCount = 7;
            Event view = new Event();
            Call(view, "Cleanup");
            Call(view, "InitPtr", Record(owner));
            Assert.Equal("Owned", view.commandName, "reads the owner's record");
            Assert.Equal(7, view.clickCount);
            Call(view, "Cleanup");
            Assert.Equal("Owned", owner.commandName, "the view's cleanup left the owner's record alive");

            Event dropped = new Event();
            IntPtr freed = Record(dropped);
            Call(dropped, "Cleanup");
            foreach (IntPtr bad in new[] { new IntPtr(0x1234), IntPtr.Zero, freed, new IntPtr(-1) })
            {
                Event target = new Event();
                Call(target, "Cleanup");
                Assert.Throws<ArgumentException>(() => Call(target, "InitPtr", bad), "InitPtr " + bad);
                Assert.Equal(IntPtr.Zero, Record(target), "the field unchanged");
                Assert.Throws<ArgumentException>(() => Call(null, "Internal_SetNativeEvent", bad), "Internal_SetNativeEvent " + bad);
            }
        }

        [CorvaTest]
        public static void PoppingAnEmptyQueueAnswersFalseAndLeavesTheTarget()
        {
            // Outside the frame loop the queue holds nothing the test did not put there.
            Event target = new Event();
            target.commandName = "kept";
            target.clickCount = 5;
            while (Event.PopEvent(target))
                target.commandName = "kept";
            target.clickCount = 5;
            Assert.False(Event.PopEvent(target), "empty");
            Assert.Equal("kept", target.commandName);
            Assert.Equal(5, target.clickCount);
        }

        [CorvaTest]
        public static void TenThousandEventsMadeAndDroppedAreFreedByTheCollector()
        {
            for (int round = 0; round < 10; ++round)
            {
                for (int i = 0; i < 1000; ++i)
                {
                    Event e = new Event();
                    e.commandName = "e" + i;
                    if (i % 3 == 0)
                        new Event(e);
                }
                GC.Collect();
                GC.WaitForPendingFinalizers();
            }
            Event survivor = new Event();
            survivor.commandName = "alive";
            GC.Collect();
            GC.WaitForPendingFinalizers();
            Assert.Equal("alive", survivor.commandName, "a live event keeps its record");
        }
    }
}
