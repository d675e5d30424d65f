#include "platform/file_signatures.h"

#include "platform/byte_reader.h"

#include <cstring>
#include <string>

namespace {

struct KindFacts {
    FileKind kind;
    const char* text;
    FileFamily family;
};

constexpr KindFacts kindFacts[] = {
    {FileKind::Unknown, "unknown", FileFamily::Unknown},
    {FileKind::Png, "PNG", FileFamily::Picture},
    {FileKind::Jpeg, "JPEG", FileFamily::Picture},
    {FileKind::Gif, "GIF", FileFamily::Picture},
    {FileKind::Bmp, "BMP", FileFamily::Picture},
    {FileKind::Wave, "WAVE", FileFamily::Sound},
    {FileKind::Avi, "AVI", FileFamily::Video},
    {FileKind::Midi, "MIDI", FileFamily::Sound},
    {FileKind::Asf, "ASF", FileFamily::Video},
    {FileKind::Mpeg, "MPEG", FileFamily::Video},
    {FileKind::Mp3, "MP3", FileFamily::Sound},
    {FileKind::Ogg, "Ogg", FileFamily::Sound},
    {FileKind::Mp4, "MP4/MOV", FileFamily::Video},
    {FileKind::Matroska, "WebM/Matroska", FileFamily::Video},
    {FileKind::Pdf, "PDF", FileFamily::Other},
    {FileKind::Zip, "ZIP", FileFamily::Other},
    {FileKind::WebPlayer, "Zorbe web player", FileFamily::Other},
    {FileKind::Playlist, "playlist", FileFamily::Other},
    {FileKind::Text, "text", FileFamily::Other},
};

const KindFacts& factsOf(FileKind kind) {
    for (const KindFacts& facts : kindFacts) {
        if (facts.kind == kind)
            return facts;
    }
    return kindFacts[0];
}

// A kind is told by one run of bytes at an offset, and for the RIFF forms a
// second one.
struct SignaturePart {
    size_t offset = 0;
    std::string_view bytes;
};

struct FileSignature {
    FileKind kind;
    SignaturePart first;
    SignaturePart second;
};

constexpr size_t box = signature::boxTypeOffset;
constexpr FileSignature signatures[] = {
    {FileKind::Png, {0, signature::png}, {}},
    {FileKind::Jpeg, {0, signature::jpeg}, {}},
    {FileKind::Gif, {0, signature::gif}, {}},
    {FileKind::Bmp, {0, signature::bmp}, {}},
    {FileKind::Wave, {0, signature::riff}, {signature::riffFormOffset, signature::riffWave}},
    {FileKind::Avi, {0, signature::riff}, {signature::riffFormOffset, signature::riffAvi}},
    {FileKind::Midi, {0, signature::midi}, {}},
    {FileKind::Asf, {0, signature::asf}, {}},
    {FileKind::Mpeg, {0, signature::mpegProgramStream}, {}},
    {FileKind::Mpeg, {0, signature::mpegVideoSequence}, {}},
    {FileKind::Mp3, {0, signature::id3}, {}},
    {FileKind::Ogg, {0, signature::ogg}, {}},
    {FileKind::Mp4, {box, signature::mp4FileType}, {}},
    {FileKind::Mp4, {box, signature::quickTimeMovie}, {}},
    {FileKind::Mp4, {box, signature::quickTimeData}, {}},
    {FileKind::Mp4, {box, signature::quickTimeWide}, {}},
    {FileKind::Mp4, {box, signature::quickTimeFree}, {}},
    {FileKind::Matroska, {0, signature::matroska}, {}},
    {FileKind::Pdf, {0, signature::pdf}, {}},
    {FileKind::Zip, {0, signature::zip}, {}},
    {FileKind::WebPlayer, {0, signature::webPlayer}, {}},
};

// The texts that open a playlist, told after what may stand before them.
constexpr std::string_view playlistOpenings[] = {
    signature::m3u, signature::pls,  signature::asx,
    signature::wpl, signature::smil, signature::xspf,
};

bool partMatches(const ByteReader& file, const SignaturePart& part) {
    if (part.bytes.empty())
        return true;
    return fits(file, part.offset, part.bytes.size()) &&
           std::memcmp(file.data + part.offset, part.bytes.data(), part.bytes.size()) == 0;
}

// An MPEG audio frame header: eleven bits of sync, then a version and a
// layer that are not the reserved values, and, when the file goes on that
// far, a bit rate and a sample rate that are not either. A JPEG's FF D8
// lacks the sync bits.
bool isMpegAudioFrame(const ByteReader& file) {
    if (!fits(file, 0, 2) || byteAt(file, 0) != 0xFF || (byteAt(file, 1) & 0xE0) != 0xE0)
        return false;
    const int version = (byteAt(file, 1) >> 3) & 3;
    const int layer = (byteAt(file, 1) >> 1) & 3;
    if (version == 1 || layer == 0)
        return false;
    if (!fits(file, 2, 1))
        return true;
    const int bitRate = byteAt(file, 2) >> 4;
    const int sampleRate = (byteAt(file, 2) >> 2) & 3;
    return bitRate != 15 && sampleRate != 3;
}

// A text, in any 8-bit code page or UTF-8: no control byte but tabs and
// line ends in its first bytes (every media format has some in its
// header), and mostly ASCII, as the texts an author writes are.
constexpr size_t textSample = 512;

bool isText(const ByteReader& file) {
    if (file.size == 0)
        return false;
    const size_t end = file.size < textSample ? file.size : textSample;
    size_t ascii = 0;
    for (size_t i = 0; i < end; ++i) {
        const uint8_t c = file.data[i];
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7F)
            return false;
        ascii += c < 0x80 ? 1 : 0;
    }
    return ascii * 2 >= end;
}

// The first characters of a text as ASCII, in lower case: a byte order mark
// goes, and a UTF-16 text keeps the low bytes of its ASCII characters (the
// Windows playlists are often stored so). At most textSample characters.
std::string asciiOpening(const ByteReader& file) {
    size_t start = 0;
    size_t step = 1;
    size_t low = 0; // where an ASCII character's byte is within its unit
    if (fits(file, 0, 3) && byteAt(file, 0) == 0xEF && byteAt(file, 1) == 0xBB &&
        byteAt(file, 2) == 0xBF) {
        start = 3;
    } else if (fits(file, 0, 2) && byteAt(file, 0) == 0xFF && byteAt(file, 1) == 0xFE) {
        start = 2;
        step = 2;
    } else if (fits(file, 0, 2) && byteAt(file, 0) == 0xFE && byteAt(file, 1) == 0xFF) {
        start = 2;
        step = 2;
        low = 1;
    }
    std::string text;
    for (size_t at = start; text.size() < textSample && fits(file, at, step); at += step) {
        if (step == 2 && byteAt(file, at + 1 - low) != 0)
            break;
        const uint8_t c = byteAt(file, at + low);
        text.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c));
    }
    return text;
}

// Blanks, the XML declaration and comments stand before an XML playlist's
// first element.
size_t afterProlog(const std::string& text) {
    size_t at = 0;
    for (;;) {
        at = text.find_first_not_of(" \t\r\n", at);
        if (at == std::string::npos)
            return text.size();
        const bool declaration = text.compare(at, 5, "<?xml") == 0;
        if (!declaration && text.compare(at, 4, "<!--") != 0)
            return at;
        const size_t end = text.find(declaration ? "?>" : "-->", at);
        if (end == std::string::npos)
            return text.size();
        at = end + (declaration ? 2 : 3);
    }
}

bool isPlaylist(const ByteReader& file) {
    const std::string text = asciiOpening(file);
    const size_t at = afterProlog(text);
    for (std::string_view opening : playlistOpenings) {
        if (text.compare(at, opening.size(), opening) == 0)
            return true;
    }
    return false;
}

// A QuickTime movie whose movie box holds references to other movies. Only
// the top-level boxes and the movie box's own children are looked at, a
// bounded number of each.
constexpr int boxesLooked = 64;

bool boxAt(const ByteReader& file, size_t at, size_t end, size_t& bodyAt, size_t& boxEnd) {
    if (at > end || end - at < 8 || !fits(file, at, 8))
        return false;
    uint64_t size = big32(file, at);
    bodyAt = at + 8;
    if (size == 1) {
        if (end - at < 16 || !fits(file, at, 16))
            return false;
        size = big64(file, at + 8);
        bodyAt = at + 16;
    } else if (size == 0) {
        size = end - at; // the box runs to the end
    }
    if (size < bodyAt - at || size > end - at)
        size = end - at; // a box cut short ends where the file does
    boxEnd = at + static_cast<size_t>(size);
    return boxEnd > at;
}

bool isReferenceMovie(const ByteReader& file) {
    size_t at = 0;
    for (int count = 0; count < boxesLooked; ++count) {
        size_t body = 0, end = 0;
        if (!boxAt(file, at, file.size, body, end))
            return false;
        if (std::memcmp(file.data + at + signature::boxTypeOffset, signature::quickTimeMovie.data(),
                        4) == 0) {
            size_t child = body;
            for (int inner = 0; inner < boxesLooked; ++inner) {
                size_t childBody = 0, childEnd = 0;
                if (!boxAt(file, child, end, childBody, childEnd))
                    break;
                if (std::memcmp(file.data + child + signature::boxTypeOffset,
                                signature::quickTimeReferences.data(), 4) == 0)
                    return true;
                child = childEnd;
            }
        }
        at = end;
    }
    return false;
}

} // namespace

bool namesOtherMedia(FileKind kind) {
    return kind == FileKind::Playlist || kind == FileKind::Text;
}

const char* fileKindText(FileKind kind) {
    return factsOf(kind).text;
}

FileFamily fileKindFamily(FileKind kind) {
    return factsOf(kind).family;
}

FileKind guessFileKind(const uint8_t* data, size_t size) {
    const ByteReader file{data, data ? size : 0};
    for (const FileSignature& row : signatures) {
        if (partMatches(file, row.first) && partMatches(file, row.second))
            return row.kind == FileKind::Mp4 && isReferenceMovie(file) ? FileKind::Playlist
                                                                       : row.kind;
    }
    if (isMpegAudioFrame(file))
        return FileKind::Mp3;
    if (isPlaylist(file))
        return FileKind::Playlist;
    if (isText(file))
        return FileKind::Text;
    return FileKind::Unknown;
}
