#include "platform/file_signatures.h"

#include "platform/byte_reader.h"

#include <cstring>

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

} // namespace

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
            return row.kind;
    }
    if (isMpegAudioFrame(file))
        return FileKind::Mp3;
    if (isText(file))
        return FileKind::Text;
    return FileKind::Unknown;
}
