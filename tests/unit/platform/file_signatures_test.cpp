/*
 * Checks guessFileKind, which names a file's kind from its first bytes, against a table of short
 * byte strings. The table covers media and picture signatures, playlists in several text encodings
 * and box layouts, a web player page, plain text, and inputs that are cut short, malformed or
 * empty. Each case pairs the bytes with the expected FileKind and a label printed on failure.
 */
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
    // The s suffix makes each literal a std::string that keeps its embedded zero bytes. Near
    // misses sit beside each signature: a seven-byte PNG signature, FF D8 not followed by FF, a
    // RIFF form other than WAVE or AVI, MPEG-audio frames whose layer, version, bit-rate or
    // sample-rate bits are reserved, and a box type cut short all give Unknown, while a lone B
    // reads as text.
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
        {"B"s, FileKind::Text, "one B, a text"},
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
        {"ID3\x03\0"s, FileKind::Mp3, "ID3 tag"},
        {"\xFF\xFB\x90\x64"s, FileKind::Mp3, "MPEG-1 layer III frame"},
        {"\xFF\xF3\x38\xC4"s, FileKind::Mp3, "MPEG-2 layer III frame"},
        {"\xFF\xFD"s, FileKind::Mp3, "layer II frame cut after its sync"},
        {"\xFF\xF1\x50\x80"s, FileKind::Unknown, "AAC frame: layer bits 0"},
        {"\xFF\xEB\x90"s, FileKind::Unknown, "frame of the reserved version"},
        {"\xFF\xFB\xF0"s, FileKind::Unknown, "frame of the reserved bit rate"},
        {"\xFF\xFB\x9C"s, FileKind::Unknown, "frame of the reserved sample rate"},
        {"OggS\0\x02"s, FileKind::Ogg, "Ogg"},
        {"\0\0\0\x18"
         "ftypmp42"s,
         FileKind::Mp4, "MP4"},
        {"\0\0\0\x08wide\0\0"s, FileKind::Mp4, "QuickTime starting with a wide box"},
        {"\0\0\x01\0moov"s, FileKind::Mp4, "QuickTime starting with its movie"},
        {"\0\0\0\x18"
         "ftp"s,
         FileKind::Unknown, "box type cut short"},
        {"\x1A\x45\xDF\xA3\x9F"s, FileKind::Matroska, "WebM/Matroska"},
        {"%PDF-1.4\n%\xE2\xE3"s, FileKind::Pdf, "PDF"},
        {"PK\x03\x04\x14\0"s, FileKind::Zip, "ZIP"},
        {"<!DOCTYPE html>\n<!-- Zorbe web player -->\n<html>"s, FileKind::WebPlayer,
         "a web player's page"},
        {"<!DOCTYPE html>\r\n<!-- Zorbe web player -->\r\n"s, FileKind::Text,
         "a page whose line ends were changed"},
        {"<!DOCTYPE html>\n<html><!-- Zorbe web player -->\n"s, FileKind::Text, "another page"},
        {"title = \"Quiz\"\r\n\n[[question]]\n\tanswer1 = 1"s, FileKind::Text, "TOML"},
        {"Donn\xE9"
         "es indisponibles"s,
         FileKind::Text, "Windows-1252 text"},
        {"caf\xC3\xA9"s, FileKind::Text, "UTF-8 text"},
        {"#EXTM3U\nhttp://127.0.0.1/a.mp3\n"s, FileKind::Playlist, "M3U"},
        {"\xEF\xBB\xBF  #extm3u\r\n"s, FileKind::Playlist, "M3U8 behind a byte order mark"},
        {"[Playlist]\nFile1=a.mp3\n"s, FileKind::Playlist, "PLS"},
        {"<ASX version=\"3.0\">"s, FileKind::Playlist, "ASX"},
        {"\xFF\xFE<\0a\0s\0x\0 \0"s, FileKind::Playlist, "ASX in UTF-16"},
        {"\xFE\xFF\0<\0?\0w\0p\0l"s, FileKind::Playlist, "WPL in big-endian UTF-16"},
        {"<smil>"s, FileKind::Playlist, "SMIL"},
        {"<?xml version=\"1.0\"?>\n<!-- x -->\n<playlist version=\"1\">"s, FileKind::Playlist,
         "XSPF"},
        {"<?xml version=\"1.0\"?>\n<svg>"s, FileKind::Text, "another XML text"},
        {"title = \"<playlist>\""s, FileKind::Text, "a text naming a playlist further on"},
        {"\0\0\0\x18moov\0\0\0\x10rmra\0\0\0\x08rmda"s, FileKind::Playlist,
         "QuickTime reference movie"},
        {"\0\0\0\x10"
         "ftypqt  \0\0\0\0\0\0\0\x10moov\0\0\0\x08rmra"s,
         FileKind::Playlist, "reference movie behind its file type"},
        {"\0\0\0\x10moov\0\0\0\x08mvhd\0\0\0\x08rmra"s, FileKind::Mp4,
         "references outside the movie box"},
        {"abc\x01"s, FileKind::Unknown, "a control byte"},
        {"ab\xE9\xE9\xE9"s, FileKind::Unknown, "mostly high bytes"},
        {""s, FileKind::Unknown, "no bytes"},
    };
    // The web player page is recognised only with its marker comment as the second line and plain
    // line feeds. A QuickTime movie counts as a playlist only when an rmra box lies inside its
    // moov box, whether or not an ftyp box comes first.
    for (const Case& c : cases) {
        const auto* data = reinterpret_cast<const uint8_t*>(c.bytes.data());
        // The size comes from the string, so embedded zero bytes are passed too.
        EXPECT_EQ(guessFileKind(data, c.bytes.size()), c.kind) << c.what;
    }
    // A null pointer with zero length is treated like empty input.
    EXPECT_EQ(guessFileKind(nullptr, 0), FileKind::Unknown);
}

} // namespace
