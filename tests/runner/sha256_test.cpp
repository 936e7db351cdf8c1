// SHA-256 against the standard's own examples and the usual test vectors, at every padding
// boundary.
#include "compile/sha256.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Vector {
    std::string message;
    const char *digest;
};

TEST(Sha256, MatchesTheStandardVectors)
{
    const Vector vectors[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {"abcdefghbcdefghicdefghijdefghijkefghijklfghijklmghijklmnhijklmnoijklmnopjklmnopqklmnopqr"
         "lmnopqrsmnopqrstnopqrstu",
         "cf5b16a778af8380036ce59e7b0492370b249b11e8f07a51afac45037afee9d1"},
        {std::string(1000000, 'a'),
         "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
        {"The quick brown fox jumps over the lazy dog",
         "d7a8fbb307d7809469ca9abcb0082e4f8d5651e46d3cdb762d02d0bf37c9e592"},
    };
    for (const Vector &vector : vectors) {
        EXPECT_EQ(check::Sha256().add(vector.message).hex(), vector.digest)
            << vector.message.size() << " bytes";
    }
}

// Added in pieces, the same bytes give the same digest.
TEST(Sha256, TakesTheMessageInPieces)
{
    std::string message(200, 'x');
    for (std::size_t i = 0; i < message.size(); ++i) {
        message[i] = static_cast<char>(i * 7);
    }
    std::string whole = check::Sha256().add(message).hex();
    for (std::size_t cut : {1, 55, 56, 63, 64, 65, 128, 199}) {
        check::Sha256 pieces;
        pieces.add(message.substr(0, cut)).add(message.substr(cut));
        EXPECT_EQ(pieces.hex(), whole) << "cut at " << cut;
    }
}

// Messages of 55, 56 and 64 bytes need one padding block or two.
TEST(Sha256, PadsAtEachBoundary)
{
    EXPECT_EQ(check::Sha256().add(std::string(55, 'a')).hex(),
              "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318");
    EXPECT_EQ(check::Sha256().add(std::string(56, 'a')).hex(),
              "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a");
    EXPECT_EQ(check::Sha256().add(std::string(64, 'a')).hex(),
              "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb");
}

} // namespace
