/*
 * Checks cw::base::Md5 against known digests. Fixed messages go in as single updates, and one
 * million 'a' bytes go in as pieces of several sizes. Each digest is rendered as lowercase hex for
 * comparison.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/Md5.h"

namespace {

std::string hex(const cw::base::Md5::Digest& digest) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    for (const std::uint8_t byte : digest) {
        // High nibble first: byte 0xd4 gives kDigits[13] = 'd', then kDigits[4] = '4'.
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

// The span only points into text, so the caller's string must outlive it.
std::span<const std::uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// The test suite of RFC 1321, and lengths around the 56 bytes where the padding needs a block
// of its own.
TEST(Md5, GivesTheDigestsOfTheRfcTestSuite) {
    struct Case {
        std::string message;
        std::string digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
        {std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
        {std::string(64, 'a'), "014842d480b571495a4a0363793f7367"},
    };
    for (const Case& c : cases) {
        cw::base::Md5 md5;
        md5.update(bytesOf(c.message));
        EXPECT_EQ(hex(md5.finish()), c.digest) << c.message.size() << " bytes";
    }
}

TEST(Md5, PiecesOfAnySizeGiveTheDigestOfTheWhole) {
    const std::string million(1000000, 'a');
    // Sizes 63 and 64 fall just under and exactly on a 64-byte block, 100 straddles blocks, and
    // the full size is one update. substr clips the last piece: in pieces of 63, 1000000 bytes
    // leave a final piece of 1 byte.
    for (const std::size_t piece : {std::size_t(1), std::size_t(63), std::size_t(64),
                                    std::size_t(100), std::size_t(4096 * 3), million.size()}) {
        cw::base::Md5 md5;
        for (std::size_t at = 0; at < million.size(); at += piece)
            md5.update(bytesOf(std::string_view(million).substr(at, piece)));
        EXPECT_EQ(hex(md5.finish()), "7707d6ae4e027c70eea2a935c2296f21") << piece;
    }
}

}  // namespace
