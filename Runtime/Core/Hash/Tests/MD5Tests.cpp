// MD5 against the test suite of RFC 1321 (appendix A.5), whole and fed in pieces.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Hash/MD5.h"

namespace
{
// The message length is taken from the terminator, so a message can't contain a zero byte.
struct Vector
{
    const char* message;
    const char* digest;
};

// RFC 1321, A.5 "Test suite".
const Vector kSuite[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

std::string Hex(const uint8_t digest[MD5::kDigestSize])
{
    static const char kHex[] = "0123456789abcdef";
    std::string text;
    for (size_t index = 0; index < MD5::kDigestSize; ++index)
    {
        // High four bits first: 0xd4 becomes 'd' then '4', the order used in the expected text.
        text += kHex[digest[index] >> 4];
        text += kHex[digest[index] & 15];
    }
    return text;
}
} // namespace

TEST(MD5Test, RfcSuiteWhole)
{
    for (const Vector& vector : kSuite)
        EXPECT_EQ(MD5HexDigest(vector.message, std::char_traits<char>::length(vector.message)), vector.digest)
            << '"' << vector.message << '"';
}

TEST(MD5Test, RfcSuiteInPiecesAcrossBlockBoundaries)
{
    for (const Vector& vector : kSuite)
    {
        const std::string message = vector.message;
        // Sizes well below, just below, at and just above the 64-byte block. The 80-character
        // message in pieces of 63 arrives as 63 and 17, so its second piece completes one block
        // and starts the next.
        for (size_t piece : {size_t(1), size_t(3), size_t(63), size_t(64), size_t(65)})
        {
            // A new object for each size, since a finished one takes no more data without a Reset.
            MD5 md5;
            // The empty message makes no Update call at all, so Finish alone must give its digest.
            for (size_t at = 0; at < message.size(); at += piece)
                md5.Update(message.data() + at, std::min(piece, message.size() - at));
            uint8_t digest[MD5::kDigestSize];
            md5.Finish(digest);
            EXPECT_EQ(Hex(digest), vector.digest) << '"' << vector.message << "\" in pieces of " << piece;
        }
    }
}
