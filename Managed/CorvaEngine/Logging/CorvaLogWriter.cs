// Text written straight to the engine log; as the console's output it takes the class library's
// console writes there.
using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace CorvaEngine
{
    public sealed class CorvaLogWriter : TextWriter
    {
        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void WriteStringToCorvaLog(string s);

        public static void Init()
        {
            Console.SetOut(new CorvaLogWriter());
        }

        public override Encoding Encoding { get { return Encoding.UTF8; } }
        public override void Write(char value) { WriteStringToCorvaLog(value.ToString()); }
        public override void Write(string s) { WriteStringToCorvaLog(s); }
    }
}
