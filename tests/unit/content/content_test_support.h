// Helpers shared by the content tests: package streams made with the
// project's encoder and scrambled here, independently of the loader.
#pragma once

#include "authoring/lzw_encoder.h"
#include "authoring/package_writer.h"
#include "content/progress.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#ifndef _WIN32
#include <grp.h>
#include <pwd.h>
#include <unistd.h>
#endif

namespace test_support {

inline const std::string scrambleText = "Donn\xE9"
                                        "es indisponibles";

// The loader's messages, as the player shows them.
inline const std::string linkFailure = "Erreur dans le d\xE9"
                                       "cryptage";
inline const std::string recordFailure = "Erreur dans le d\xE9"
                                         "cryptage des reponses";
inline const std::string codesFailure = "Erreur dans le d\xE9"
                                        "cryptage des codes";
inline const std::string noQuiz = scrambleText;

inline std::vector<uint8_t> bytesOf(const std::string& text) {
    return std::vector<uint8_t>(text.begin(), text.end());
}

inline std::vector<uint8_t> stream(const std::string& decoded,
                                   const LzwEncodeOptions& options = LzwEncodeOptions()) {
    LzwStream out;
    LzwEncodeResult result =
        lzwEncode(reinterpret_cast<const uint8_t*>(decoded.data()), decoded.size(), options, out);
    if (result != LzwEncodeResult::Ok)
        return {};
    return out.bytes;
}

// Every byte after the first XORed with the key text, from key position key.
inline std::vector<uint8_t> scrambled(std::vector<uint8_t> bytes, size_t key) {
    for (size_t i = 1; i < bytes.size(); ++i) {
        bytes[i] ^= static_cast<uint8_t>(scrambleText[key]);
        key = (key + 1) % scrambleText.size();
    }
    return bytes;
}

// The stored link block: a stream padded with zeros to 70 bytes.
inline std::vector<uint8_t> linkBlock(const std::string& link, const std::string& footer,
                                      bool scramble) {
    std::vector<uint8_t> block = stream(std::string("\0\0", 2) + link + "|" + footer + "|");
    block.resize(70, 0);
    return scramble ? scrambled(block, 0) : block;
}

// The first count lines the progress reader gives from the current
// folder's file; bytes the reader leaves unwritten show as '#'.
// The fields a check found something in, in its order.
inline std::vector<std::string> fieldsOf(const std::vector<SourceFinding>& findings) {
    std::vector<std::string> fields;
    for (const SourceFinding& finding : findings)
        fields.push_back(finding.field);
    return fields;
}

inline std::vector<std::string> readProgressLines(int count) {
    ProgressReader reader;
    openProgress(reader);
    std::vector<std::string> lines;
    for (int i = 0; i < count; ++i) {
        char line[answerFieldLimit + 1];
        std::memset(line, '#', sizeof line);
        readProgressLine(reader, line);
        lines.push_back(line);
    }
    closeProgress(reader);
    return lines;
}

#ifndef _WIN32

// The user whose refusals the superuser's rights would hide: nobody. False
// when there is no such user.
inline bool unprivilegedUser(uid_t& user, gid_t& group) {
    const passwd* entry = getpwnam("nobody");
    if (entry == nullptr)
        return false;
    user = entry->pw_uid;
    group = entry->pw_gid;
    return true;
}

// For a child process: the superuser becomes nobody, a member of the groups
// given besides nobody's own; any other user stays as it is. False when
// that fails.
inline bool giveUpSuperuserRights(const std::vector<gid_t>& groups = {}) {
    if (geteuid() != 0)
        return true;
    uid_t user = 0;
    gid_t group = 0;
    return unprivilegedUser(user, group) && setgroups(groups.size(), groups.data()) == 0 &&
           setgid(group) == 0 && setuid(user) == 0;
}

#endif

} // namespace test_support
