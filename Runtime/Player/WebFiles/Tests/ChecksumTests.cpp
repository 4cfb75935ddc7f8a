/*
 * Checks the CRC-32 and SHA-1 helpers against known digests, including a CRC taken one byte at a
 * time.
 */
#include <gtest/gtest.h>

#include <string>

#include "Runtime/Player/WebFiles/WebFileChecksums.h"

TEST(WebFileChecksums, CRC32CheckValueWholeAndSplit)
{
    // The published check value of the reflected CRC-32 over "123456789".
    const std::string text = "123456789";
    EXPECT_EQ(~CRC32Update(0xFFFFFFFFu, text.data(), text.size()), 0xCBF43926u);
    // Start value and final inversion are the caller's job, so splitting the text must not change
    // the result.
    uint32_t crc = 0xFFFFFFFFu;
    for (char c : text)
        crc = CRC32Update(crc, &c, 1);
    EXPECT_EQ(~crc, 0xCBF43926u);
    EXPECT_EQ(~CRC32Update(0xFFFFFFFFu, "", 0), 0u);
}

TEST(WebFileChecksums, Sha1HexDigestIsLowerCaseHex)
{
    std::string digest;
    Sha1HexDigest(digest, "abc", 3);
    EXPECT_EQ(digest, "a9993e364706816aba3e25717850c26c9cd0d89d");
}
