#ifdef TILEFALL_HAS_PLATFORM
#include <gtest/gtest.h>

#include "game/ratings/sha.h"
#include "platform/crypto/openssl_sha256.h"

namespace tf {
namespace {

TEST(Sha, HexDigestOfTheUtf8Bytes) {
  OpenSslSha256 sha;
  EXPECT_EQ(Sha::GetSha256Hash(sha, ""), "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855");
  EXPECT_EQ(Sha::GetSha256Hash(sha, "abc"), "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad");
  // The same instance again, and text beyond ASCII hashed as its UTF-8 bytes.
  EXPECT_EQ(Sha::GetSha256Hash(sha, "\xc3\xa9"), Sha::GetSha256Hash(sha, std::string("\xc3\xa9")));
  EXPECT_EQ(Sha::GetSha256Hash(sha, "abc").size(), 64u);
}

}  // namespace
}  // namespace tf
#endif
