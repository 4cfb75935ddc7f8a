/*
 * Checks SHA1 against published digests, first with each message hashed in a single Update and
 * then with it split into pieces of several sizes. Hex finishes the object and turns the digest
 * into text for the comparison, so every run builds its own SHA1.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Core/Hash/SHA1.h"
#include "Runtime/Core/Strings/StringUtilities.h"

namespace
{
// Finishes the hash as a side effect, so call it once per object unless it is Reset.
std::string Hex(SHA1& sha)
{
    uint8_t digest[SHA1::kDigestSize];
    sha.Finish(digest);
    return BytesToHexString(digest, sizeof(digest));
}

// The published FIPS 180 example messages and their digests.
struct Vector
{
    std::string message;
    // Copies of message joined to form the input, which keeps the million-byte case short in the
    // table.
    size_t repeat;
    const char* digest;
};

const Vector kVectors[] = {
    {"abc", 1, "a9993e364706816aba3e25717850c26c9cd0d89d"},
    {"", 1, "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", 1, "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqrlmnopqrsmnopqrstnopqrstu",
     1, "a49b2446a02c645bf419f995b67091253a04a259"},
    {"a", 1000000, "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    {"The quick brown fox jumps over the lazy dog", 1, "2fd4e1c67a2d28fced849ee1bb76e7391b93eb12"},
};
} // namespace

TEST(SHA1, PublishedVectorsWholeAndInPieces)
{
    for (const Vector& v : kVectors)
    {
        std::string all;
        for (size_t i = 0; i < v.repeat; ++i)
            all += v.message;
        SHA1 whole;
        whole.Update(all.data(), all.size());
        EXPECT_EQ(Hex(whole), v.digest) << v.message.substr(0, 20);

        // Uneven pieces cross the 64-byte block boundary at every offset.
        for (size_t piece : {size_t(1), size_t(7), size_t(63), size_t(65)})
        {
            // The million-byte input runs only with pieces of 63 and 65; single bytes would take a
            // million Update calls.
            if (all.size() > 100000 && piece < 63)
                continue;
            SHA1 pieces;
            for (size_t at = 0; at < all.size(); at += piece)
                pieces.Update(all.data() + at, std::min(piece, all.size() - at));
            EXPECT_EQ(Hex(pieces), v.digest) << "piece " << piece;
        }
    }
}
