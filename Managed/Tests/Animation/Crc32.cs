// The reflected CRC-32 of zlib and the file formats (polynomial 0xEDB88320, start and final xor all
// ones), worked here from its definition so that the engine's name hash is checked against an
// independent table.
namespace CorvaTests.AnimationTests
{
    static class Crc32
    {
        static readonly uint[] s_Table = MakeTable();

        static uint[] MakeTable()
        {
            uint[] table = new uint[256];
            for (uint n = 0; n < 256; ++n)
            {
                uint c = n;
                for (int k = 0; k < 8; ++k)
                    c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
                table[n] = c;
            }
            return table;
        }

        public static uint Of(byte[] bytes)
        {
            uint crc = 0xFFFFFFFFu;
            foreach (byte b in bytes)
                crc = s_Table[(crc ^ b) & 0xFF] ^ (crc >> 8);
            return crc ^ 0xFFFFFFFFu;
        }

        public static int OfName(string name)
        {
            return (int)Of(System.Text.Encoding.UTF8.GetBytes(name));
        }
    }
}
