/*
 * Checks SHA-256 digests, as lowercase hex, both in one call and through an object fed piece by
 * piece.
 */
#include "platform/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace torv::platform {
namespace {

// The vectors of FIPS 180-2; the same test runs on both faces.
TEST(Sha256, DigestsOfTheStandardsVectors) {
  struct Case {
    std::string bytes;
    const char* digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
  };
  for (const auto& c : cases) {
    // Ten characters name the case without putting a million into a failure message.
    SCOPED_TRACE(c.bytes.substr(0, 10));
    EXPECT_EQ(Sha256Hex(c.bytes), c.digest);
  }
}

// Pieces of any size give the digest of the whole.
TEST(Sha256, BytesInPiecesGiveTheDigestOfTheWhole) {
  const std::string million(1000000, 'a');
  // SHA-256 works on 64-byte blocks: 63 leaves a block partly filled after the first piece, 64
  // fits exactly, and 1000000 is a single update. With 63 the last piece is one byte, since 15873
  // * 63 = 999999.
  for (const std::size_t piece : {63u, 64u, 65536u, 1000000u}) {
    SCOPED_TRACE(piece);
    Sha256 digest;
    for (std::size_t offset = 0; offset < million.size(); offset += piece)
      digest.Update(std::string_view(million).substr(offset, piece));
    EXPECT_EQ(digest.HexDigest(), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0");
  }
}

}  // namespace
}  // namespace torv::platform
