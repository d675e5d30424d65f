// What kind of file some bytes are, told from their first bytes: the
// pictures and clips a quiz carries, and the files an author may give in
// their place.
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
    Mp3,
    Ogg,
    Mp4,      // and QuickTime, its elder
    Matroska, // and WebM, a Matroska file by another name
    Pdf,
    Zip,       // and the office documents stored as ZIP files
    WebPlayer, // a Zorbe web player's page
    Playlist,  // a list of other media (M3U, PLS, ASX, WPL, SMIL, XSPF), or
               // a QuickTime reference movie, which only points at others
    Text,
};
constexpr FileKind lastFileKind = FileKind::Text;

// What a file of a kind holds.
enum class FileFamily {
    Unknown,
    Picture,
    Sound,
    Video,
    Other, // no medium: a document, an archive, a text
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
// MPEG audio behind the tag that carries its title; untagged MPEG audio
// starts with a frame header, told by its bits (isMpegAudioFrame).
inline constexpr std::string_view id3 = "ID3"sv;
inline constexpr std::string_view ogg = "OggS"sv;
// MP4 and QuickTime files are boxes, each a 4-byte size and a 4-byte type:
// the first box's type is at boxTypeOffset.
inline constexpr size_t boxTypeOffset = 4;
inline constexpr std::string_view mp4FileType = "ftyp"sv;
inline constexpr std::string_view quickTimeMovie = "moov"sv;
inline constexpr std::string_view quickTimeData = "mdat"sv;
inline constexpr std::string_view quickTimeWide = "wide"sv;
inline constexpr std::string_view quickTimeFree = "free"sv;
inline constexpr std::string_view matroska = "\x1A\x45\xDF\xA3"sv;
inline constexpr std::string_view pdf = "%PDF-"sv;
inline constexpr std::string_view zip = "PK\x03\x04"sv;
// A Zorbe web player's page opens with these lines (platform/web_page.h).
inline constexpr std::string_view webPlayer = "<!DOCTYPE html>\n<!-- Zorbe web player -->\n"sv;
// A QuickTime movie that only refers to others keeps the references in an
// atom of this type inside its movie box.
inline constexpr std::string_view quickTimeReferences = "rmra"sv;
// Playlists are texts opened by one of these, in any letter case (they are
// written here in lower case, as texts are compared), after a byte order
// mark, blanks and (for the XML ones) an XML declaration and comments.
inline constexpr std::string_view m3u = "#extm3u"sv;
inline constexpr std::string_view pls = "[playlist]"sv;
inline constexpr std::string_view asx = "<asx"sv;
inline constexpr std::string_view wpl = "<?wpl"sv;
inline constexpr std::string_view smil = "<smil"sv;
inline constexpr std::string_view xspf = "<playlist"sv;
} // namespace signature

// The kind's usual name ("JPEG", "WAVE"...), "unknown" for Unknown.
const char* fileKindText(FileKind kind);
FileFamily fileKindFamily(FileKind kind);

// Whether a media player given a file of the kind may open other files or
// addresses in its place: a playlist or reference movie, and any text,
// since a bare list of names or addresses is a playlist too.
bool namesOtherMedia(FileKind kind);

// The kind whose signature the bytes start with; failing that, MPEG audio
// for a frame header, or text for bytes that are all printable; Unknown
// when none. Playlists are told before texts, and reference movies from
// other QuickTime movies.
FileKind guessFileKind(const uint8_t* data, size_t size);
