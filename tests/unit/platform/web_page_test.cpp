// A web player's page read as the tool and the page itself read it: the
// quiz's two elements found, their base64 decoded, anything else refused.
#include "platform/file_signatures.h"
#include "platform/web_page.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::string_literals;

// Opening tag of the archive element; page() writes it verbatim, and the damaged-page cases append
// it again or cut the page just past it.
const std::string archiveTag = R"(<script type="application/octet-stream" id="zorbe-archive">)";
const std::string linkTag = R"(<script type="application/octet-stream" id="zorbe-link-block">)";
// The exact byte length the link block must decode to: 69 or 71 bytes are refused, while an empty
// block is accepted.
constexpr size_t blockSize = 70;

// Signature first, then the link element, then the archive element, then an ordinary script that
// carries neither element's tag.
std::string page(const std::string& archiveText, const std::string& linkText) {
    return std::string(signature::webPlayer) + linkTag + linkText + "</script>" + archiveTag +
           archiveText + "</script><script>program()</script>";
}

std::string text(const std::vector<uint8_t>& bytes) {
    return encodeBase64(bytes.data(), bytes.size());
}

TEST(Base64, DecodesWhatItEncodesAndRefusesTheRest) {
    // Sizes 0 to 4 cover every remainder mod 3, so groups with two, one and no padding characters
    // all round-trip; i * 37 + 11 wraps through the byte values.
    for (size_t size : {0, 1, 2, 3, 4, 70, 1000}) {
        std::vector<uint8_t> bytes(size);
        for (size_t i = 0; i < size; ++i)
            bytes[i] = static_cast<uint8_t>(i * 37 + 11);
        std::vector<uint8_t> decoded;
        ASSERT_TRUE(decodeBase64(text(bytes), decoded)) << size;
        EXPECT_EQ(decoded, bytes) << size;
    }
    const struct {
        std::string text;
        bool decodes;
        std::string bytes;
    } cases[] = {
        {"QUJD", true, "ABC"},
        {"QUI=", true, "AB"},
        {"QQ==", true, "A"},
        {" QU\r\nJD\t", true, "ABC"}, // blanks and line ends, as a page wraps it
        {"QUJ", false, ""},           // not a whole group
        {"QQ", false, ""},            // padding left out
        {"Q===", false, ""},
        {"QQ=A", false, ""},
        {"QQ==QUJD", false, ""}, // text after the padding
        {"QU-D", false, ""},     // the URL alphabet
        {"QU\xC3\x89JD", false, ""},
        {"QU\0D"s, false, ""},
    };
    for (const auto& c : cases) {
        // Starting from {9} shows that a refusal leaves the output empty and a success replaces
        // the content rather than appending to it.
        std::vector<uint8_t> decoded{9};
        EXPECT_EQ(decodeBase64(c.text, decoded), c.decodes) << c.text;
        EXPECT_EQ(std::string(decoded.begin(), decoded.end()), c.bytes) << c.text;
    }
}

TEST(WebPage, ReadsTheQuizOfASoundPage) {
    std::vector<uint8_t> archive;
    // Two entries under the types and numbers that identifiers_test pins: "PATCH" 104 is the quiz
    // record and "IMG" 401 is questionMediaId(1).
    ASSERT_TRUE(buildArchive({{"PATCH", 104, {1, 2, 3}}, {"IMG", 401, {4}}}, archive));
    const std::vector<uint8_t> block(blockSize, 0x5A);
    const std::string sound = page(text(archive), text(block));
    std::vector<ArchiveEntry> entries;
    std::vector<uint8_t> read;
    ASSERT_EQ(readWebPage(reinterpret_cast<const uint8_t*>(sound.data()), sound.size(), blockSize,
                          entries, read),
              WebPageStatus::Found);
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].bytes, (std::vector<uint8_t>{1, 2, 3}));
    EXPECT_EQ(read, block);

    // The empty player: no archive, the program's own block.
    const std::string empty = page("", "\n");
    // The same entries and read vectors are reused, so Found must replace what the first page left
    // in them.
    EXPECT_EQ(readWebPage(reinterpret_cast<const uint8_t*>(empty.data()), empty.size(), blockSize,
                          entries, read),
              WebPageStatus::Found);
    EXPECT_TRUE(entries.empty());
    EXPECT_TRUE(read.empty());
}

// Pages a hostile or careless hand made: each is refused with its reason,
// and gives neither entries nor a block.
TEST(WebPage, RefusesDamagedPages) {
    std::vector<uint8_t> archive;
    ASSERT_TRUE(buildArchive({{"PATCH", 104, {1, 2, 3}}}, archive));
    const std::string good = text(archive);
    const std::string block = text(std::vector<uint8_t>(blockSize, 1));
    std::vector<uint8_t> damaged = archive;
    damaged[damaged.size() - 12] = 2; // the format version
    const std::string sound = page(good, block);
    // An empty page or one without the signature gives NotWebPlayer, but the signature alone gives
    // MissingElement, so the signature is checked before the elements. The unclosed case cuts 70
    // characters after the start of the 59-character archive tag, 11 characters into its text. A
    // "<b>" inside the text also reads as Unclosed. "QUJD" decodes cleanly but is not an archive,
    // so ArchiveDamaged covers both failed decoding and failed archive reading.
    const struct {
        const char* name;
        std::string page;
        WebPageStatus status;
    } cases[] = {
        {"no signature", sound.substr(signature::webPlayer.size()), WebPageStatus::NotWebPlayer},
        {"signature only", std::string(signature::webPlayer), WebPageStatus::MissingElement},
        {"nothing", "", WebPageStatus::NotWebPlayer},
        {"no link block element", std::string(signature::webPlayer) + archiveTag + "</script>",
         WebPageStatus::MissingElement},
        {"archive element twice", sound + archiveTag + "</script>", WebPageStatus::RepeatedElement},
        {"archive element never closed", sound.substr(0, sound.find(archiveTag) + 70),
         WebPageStatus::Unclosed},
        {"markup inside the element", page(good.substr(0, 8) + "<b>" + good.substr(8), block),
         WebPageStatus::Unclosed},
        {"archive not base64", page("%%%%", block), WebPageStatus::ArchiveDamaged},
        {"archive of a damaged version", page(text(damaged), block), WebPageStatus::ArchiveDamaged},
        {"archive cut short", page(text({archive.begin() + 1, archive.end()}), block),
         WebPageStatus::ArchiveDamaged},
        {"no archive, bytes only", page("QUJD", block), WebPageStatus::ArchiveDamaged},
        {"block one byte short", page(good, text(std::vector<uint8_t>(blockSize - 1))),
         WebPageStatus::LinkBlockDamaged},
        {"block one byte long", page(good, text(std::vector<uint8_t>(blockSize + 1))),
         WebPageStatus::LinkBlockDamaged},
        {"block not base64", page(good, block.substr(0, block.size() - 1) + "!"),
         WebPageStatus::LinkBlockDamaged},
    };
    for (const auto& c : cases) {
        std::vector<ArchiveEntry> entries;
        std::vector<uint8_t> read;
        EXPECT_EQ(readWebPage(reinterpret_cast<const uint8_t*>(c.page.data()), c.page.size(),
                              blockSize, entries, read),
                  c.status)
            << c.name;
        // Every refusal, whatever its status, must leave both outputs empty.
        EXPECT_TRUE(entries.empty()) << c.name;
        EXPECT_TRUE(read.empty()) << c.name;
    }
}

} // namespace
