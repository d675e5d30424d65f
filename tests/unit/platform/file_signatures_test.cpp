#include "platform/file_signatures.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FileSignatures, FirstBytesTellTheKind) {
    using namespace std::string_literals;
    struct Case {
        std::string bytes;
        FileKind kind;
        const char* what;
    };
    const Case cases[] = {
        {"\x89PNG\r\n\x1A\n\0\0\0\x0DIHDR"s, FileKind::Png, "PNG"},
        {"\x89PNG\r\n\x1A\n"s, FileKind::Png, "PNG signature alone"},
        {"\x89PNG\r\n\x1A"s, FileKind::Unknown, "PNG signature cut short"},
        {"\x89PNG\n\r\x1A\n"s, FileKind::Unknown, "PNG with its line ends swapped"},
        {"\xFF\xD8\xFF\xE0\0\x10JFIF"s, FileKind::Jpeg, "JPEG"},
        {"\xFF\xD8\xFE"s, FileKind::Unknown, "JPEG start without a marker"},
        {"GIF89a"s, FileKind::Gif, "GIF 89a"},
        {"GIF87a"s, FileKind::Gif, "GIF 87a"},
        {"BM\x36\0\0\0"s, FileKind::Bmp, "BMP"},
        {"B"s, FileKind::Unknown, "one B"},
        {"RIFF\x24\x10\0\0WAVEfmt "s, FileKind::Wave, "RIFF WAVE"},
        {"RIFF\x24\x10\0\0AVI LIST"s, FileKind::Avi, "RIFF AVI"},
        {"RIFF\x24\x10\0\0RMIDdata"s, FileKind::Unknown, "RIFF of another form"},
        {"RIFF\0\0\0\0WAV"s, FileKind::Unknown, "RIFF form cut short"},
        {"MThd\0\0\0\x06"s, FileKind::Midi, "MIDI"},
        {"\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"s, FileKind::Asf,
         "ASF header object"},
        {"\x30\x26\xB2\x75\x8E\x66\xCF\x11"s, FileKind::Unknown, "half an ASF header"},
        {"\0\0\x01\xBA\x44"s, FileKind::Mpeg, "MPEG program stream"},
        {"\0\0\x01\xB3\x14"s, FileKind::Mpeg, "MPEG video sequence"},
        {"\0\0\x01\xB5"s, FileKind::Unknown, "another MPEG start code"},
        {"ID3\x03\0"s, FileKind::Unknown, "ID3 tag"},
        {""s, FileKind::Unknown, "no bytes"},
    };
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        EXPECT_EQ(guessFileKind(data, c.bytes.size()), c.kind) << c.what;
    }
    EXPECT_EQ(guessFileKind(nullptr, 0), FileKind::Unknown);
}

} // namespace
