// What kind of file some bytes are, told from their first bytes: the
// pictures and clips a quiz carries.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

enum class FileKind {
    Unknown,
    Png,
    Jpeg,
    Gif,
    Bmp,
    Wave,
    Avi,
    Midi,
    Asf,
    Mpeg,
};

// The signatures, for rules that look at fewer bytes than a whole one.
namespace signature {
using namespace std::string_view_literals;
inline constexpr std::string_view png = "\x89PNG\r\n\x1A\n"sv;
inline constexpr std::string_view jpeg = "\xFF\xD8\xFF"sv;
inline constexpr std::string_view gif = "GIF8"sv;
inline constexpr std::string_view bmp = "BM"sv;
// RIFF files name their form at riffFormOffset.
inline constexpr std::string_view riff = "RIFF"sv;
inline constexpr size_t riffFormOffset = 8;
inline constexpr std::string_view riffWave = "WAVE"sv;
inline constexpr std::string_view riffAvi = "AVI "sv;
inline constexpr std::string_view midi = "MThd"sv;
// The GUID of the header object, as stored.
inline constexpr std::string_view asf =
    "\x30\x26\xB2\x75\x8E\x66\xCF\x11\xA6\xD9\x00\xAA\x00\x62\xCE\x6C"sv;
inline constexpr std::string_view mpegProgramStream = "\x00\x00\x01\xBA"sv;
inline constexpr std::string_view mpegVideoSequence = "\x00\x00\x01\xB3"sv;
} // namespace signature

// The kind's usual name ("JPEG", "WAVE"...), "unknown" for Unknown.
const char* fileKindText(FileKind kind);

// The kind whose signature the bytes start with, Unknown when none.
FileKind guessFileKind(const uint8_t* data, size_t size);
