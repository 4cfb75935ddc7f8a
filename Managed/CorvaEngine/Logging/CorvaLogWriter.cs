// A text writer into the engine's console log, so that the class library's console output (and
// so a script's Console.Write) lands where the engine's own lines go. Text passes unchanged: the
// native side prints it as an argument, never as a format.
using System;
using System.IO;
using System.Runtime.CompilerServices;
using System.Text;

namespace CorvaEngine
{
    public sealed class CorvaLogWriter : TextWriter
    {
        public CorvaLogWriter() : base() {}

        public override Encoding Encoding
        {
            get { return Encoding.UTF8; }
        }

        public static void Init()
        {
            Console.SetOut(new CorvaLogWriter());
        }

        public override void Write(char value)
        {
            WriteStringToCorvaLog(value.ToString());
        }

        public override void Write(string s)
        {
            WriteStringToCorvaLog(s);
        }

        [MethodImpl(MethodImplOptions.InternalCall)] public static extern void WriteStringToCorvaLog(string s);
    }
}
