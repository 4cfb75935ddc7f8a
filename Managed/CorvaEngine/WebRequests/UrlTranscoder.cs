// Escapes text for a URL's query: a blank becomes "+", control bytes, bytes above 126 and the
// characters of the escape list become "%" and two upper-case hex digits, and every other byte
// stays. The list leaves letters, digits and "_.-~!*'()" as they are.
using System;
using System.IO;
using System.Text;

namespace CorvaEngine
{
    internal static class UrlTranscoder
    {
        static byte[] ucHexChars;
        static byte escapeChar;
        static byte spaceChar;
        static byte[] urlForbidden;

        static UrlTranscoder()
        {
            ucHexChars = WWW.asciiEncoding.GetBytes("0123456789ABCDEF");
            escapeChar = WWW.asciiEncoding.GetBytes("%")[0];
            spaceChar = WWW.asciiEncoding.GetBytes("+")[0];
            urlForbidden = WWW.asciiEncoding.GetBytes("\"#$%&+,/:;<=>?@[\\]^`{|}");
        }

        internal static string UrlEncode(string toEncode, Encoding e)
        {
            byte[] encoded = Encode(e.GetBytes(toEncode));
            return WWW.asciiEncoding.GetString(encoded, 0, encoded.Length);
        }

        internal static byte[] Encode(byte[] input)
        {
            using (MemoryStream output = new MemoryStream((int)Math.Min(2L * input.Length, int.MaxValue)))
            {
                for (int i = 0; i < input.Length; ++i)
                {
                    byte b = input[i];
                    if (b == 32)
                        output.WriteByte(spaceChar);
                    else if (b < 32 || b > 126 || ListContains(urlForbidden, b))
                    {
                        output.WriteByte(escapeChar);
                        output.Write(ByteToHex(b), 0, 2);
                    }
                    else
                        output.WriteByte(b);
                }
                return output.ToArray();
            }
        }

        internal static byte[] ByteToHex(byte b)
        {
            return new byte[] { ucHexChars[b >> 4], ucHexChars[b & 15] };
        }

        internal static bool ListContains(byte[] list, byte b)
        {
            return Array.IndexOf(list, b) != -1;
        }
    }
}
