// Value records filled from exact bytes, as native code fills them: a record read through its own
// layout from a little-endian image built field by field.
using System;
using System.IO;
using System.Runtime.InteropServices;

namespace CorvaTests.AnimationTests
{
    sealed class ByteImage
    {
        readonly MemoryStream m_Bytes = new MemoryStream();
        readonly BinaryWriter m_Writer;

        public ByteImage() { m_Writer = new BinaryWriter(m_Bytes); }

        public ByteImage Int(int value) { m_Writer.Write(value); return this; }
        public ByteImage Float(float value) { m_Writer.Write(value); return this; }

        public T As<T>() where T : struct
        {
            m_Writer.Flush();
            byte[] bytes = m_Bytes.ToArray();
            Assert.Equal(Marshal.SizeOf(typeof(T)), bytes.Length, typeof(T).Name + " bytes");
            GCHandle pinned = GCHandle.Alloc(bytes, GCHandleType.Pinned);
            try
            {
                return (T)Marshal.PtrToStructure(pinned.AddrOfPinnedObject(), typeof(T));
            }
            finally
            {
                pinned.Free();
            }
        }
    }
}
