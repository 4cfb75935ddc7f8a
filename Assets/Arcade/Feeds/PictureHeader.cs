// The size a downloaded picture's header claims, read from the bytes before the picture is decoded:
// the decoder allocates the claimed size at once, so a picture past the feed's limit is refused at
// the cost of its header. PNG (the IHDR chunk that must come first) and JPEG (the first frame
// header) are read; anything else, or a header cut short, gives no size and is left to the
// decoder, which refuses what is no picture.
using System;

public static class PictureHeader
{
    static readonly byte[] kPngSignature = { 0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A };

    public static bool TryReadSize(byte[] bytes, out long width, out long height)
    {
        width = height = 0;
        if (bytes == null)
            return false;
        if (IsPng(bytes))
            return TryReadPng(bytes, out width, out height);
        if (bytes.Length >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF)
            return TryReadJpeg(bytes, out width, out height);
        return false;
    }

    static bool IsPng(byte[] bytes)
    {
        if (bytes.Length < kPngSignature.Length)
            return false;
        for (int i = 0; i < kPngSignature.Length; i++)
            if (bytes[i] != kPngSignature[i])
                return false;
        return true;
    }

    static long BigEndian(byte[] bytes, int at, int count)
    {
        long value = 0;
        for (int i = 0; i < count; i++)
            value = (value << 8) | bytes[at + i];
        return value;
    }

    // Signature, then the IHDR chunk: length, type, width and height as 32-bit big-endian numbers.
    static bool TryReadPng(byte[] bytes, out long width, out long height)
    {
        width = height = 0;
        if (bytes.Length < 24 || bytes[12] != 'I' || bytes[13] != 'H' || bytes[14] != 'D' || bytes[15] != 'R')
            return false;
        width = BigEndian(bytes, 16, 4);
        height = BigEndian(bytes, 20, 4);
        return true;
    }

    // Markers after the start of image, each with a 16-bit length that counts itself, up to the first
    // start-of-frame marker (C0-CF without C4, C8 and CC): precision, height, width.
    static bool TryReadJpeg(byte[] bytes, out long width, out long height)
    {
        width = height = 0;
        int at = 2;
        while (at + 1 < bytes.Length)
        {
            if (bytes[at] != 0xFF)
                return false;
            byte marker = bytes[at + 1];
            if (marker == 0xFF)
            {
                at++;
                continue;
            }
            at += 2;
            // Markers without a length.
            if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7))
                continue;
            if (marker == 0xD9 || marker == 0xDA || at + 2 > bytes.Length)
                return false;
            int length = (int)BigEndian(bytes, at, 2);
            if (length < 2)
                return false;
            bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
            if (frame)
            {
                if (length < 7 || at + 7 > bytes.Length)
                    return false;
                height = BigEndian(bytes, at + 3, 2);
                width = BigEndian(bytes, at + 5, 2);
                return true;
            }
            at += length;
        }
        return false;
    }
}
