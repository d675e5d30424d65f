#include "platform/file_signatures.h"

#include "platform/byte_reader.h"

#include <cstring>

namespace {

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
};

bool partMatches(const ByteReader& file, const SignaturePart& part) {
    if (part.bytes.empty())
        return true;
    return fits(file, part.offset, part.bytes.size()) &&
           std::memcmp(file.data + part.offset, part.bytes.data(), part.bytes.size()) == 0;
}

} // namespace

const char* fileKindText(FileKind kind) {
    switch (kind) {
    case FileKind::Unknown: return "unknown";
    case FileKind::Png: return "PNG";
    case FileKind::Jpeg: return "JPEG";
    case FileKind::Gif: return "GIF";
    case FileKind::Bmp: return "BMP";
    case FileKind::Wave: return "WAVE";
    case FileKind::Avi: return "AVI";
    case FileKind::Midi: return "MIDI";
    case FileKind::Asf: return "ASF";
    case FileKind::Mpeg: return "MPEG";
    }
    return "unknown";
}

FileKind guessFileKind(const uint8_t* data, size_t size) {
    const ByteReader file{data, data ? size : 0};
    for (const FileSignature& row : signatures) {
        if (partMatches(file, row.first) && partMatches(file, row.second))
            return row.kind;
    }
    return FileKind::Unknown;
}
