/*
 * Runs the player's content loader on a given link block and turns the loaded quiz state into one
 * ordered JSON text, converting every text to UTF-8. loadedQuizJson clears the recorded message
 * boxes and installs the link block override, loads into a heap QuizState, and has stateJson
 * serialise it. When media entries are passed, mediaJson adds a "media" list. Afterwards the
 * override is removed and the records cleared again, so a call leaves neither behind.
 */
#include "tools/quiz_json.h"

#include "authoring/picture_prep.h"
#include "content/content_loader.h"
#include "content/link_block.h"
#include "content/quiz_state.h"
#include "media/picture.h"
#include "platform/codepage.h"
#include "platform/file_signatures.h"
#include "platform/memory/memory_ui.h"
#include "platform/resources.h"
#include "resources/identifiers.h"

#include <memory>
#include <nlohmann/json.hpp>

namespace {

using Json = nlohmann::ordered_json;

std::string utf8(const char* ansi) {
    return codepage::toUtf8(ansi);
}

// The messages are the message boxes recorded while loadContent ran, so they belong to this load
// alone.
Json stateJson(const QuizState& state) {
    Json messages = Json::array();
    for (const memory::MessageRecord& message : memory::messages())
        messages.push_back(
            {{"text", utf8(message.text.c_str())}, {"caption", utf8(message.caption.c_str())}});

    // A question's alternatives are those of its fields, in the order of
    // the progress file's lines.
    auto alternativesJson = [&](int question, int answer) {
        Json texts = Json::array();
        // An answer number above answerCount gives an empty list. Otherwise fields are numbered
        // row by row: with two answers per question, question 3 answer 2 is field 2*(3-1)+2 = 6.
        if (answer <= answerCount(state))
            for (const std::string& text :
                 alternativesOf(state, answerCount(state) * (question - 1) + answer))
                texts.push_back(utf8(text.c_str()));
        return texts;
    };
    Json questions = Json::array();
    int question = 1;
    // The question number is counted alongside the linked list, starting at 1, for
    // alternativesJson.
    for (const QuestionEntry* entry = state.firstQuestion; entry; entry = entry->next, ++question)
        questions.push_back({{"answer1", utf8(entry->answer1)},
                             {"answer2", utf8(entry->answer2)},
                             {"questionText", utf8(entry->questionText)},
                             {"comment", utf8(entry->comment)},
                             {"alternatives1", alternativesJson(question, 1)},
                             {"alternatives2", alternativesJson(question, 2)}});

    Json codes = Json::array();
    // Codes are read only for the first questionCount entries, and never more than maxQuestions of
    // them.
    for (int i = 0; i < state.questionCount && i < maxQuestions; ++i)
        codes.push_back(utf8(state.codes[i]));

    Json json;
    json["messages"] = messages;
    json["linkText"] = utf8(state.linkText);
    json["footerText"] = utf8(state.footerText);
    json["quizMode"] = static_cast<int>(state.quizMode);
    json["questionCount"] = state.questionCount;
    json["answersPerQuestion"] = state.answersPerQuestion;
    json["revealMode"] = static_cast<int>(state.revealMode);
    json["title"] = utf8(state.title);
    json["author"] = utf8(state.author);
    json["explanation"] = utf8(state.explanation);
    json["columnLabel1"] = utf8(state.columnLabel1);
    json["columnLabel2"] = utf8(state.columnLabel2);
    json["background"] = {state.backgroundRed, state.backgroundGreen, state.backgroundBlue};
    json["questions"] = questions;
    json["codes"] = codes;
    return json;
}

// A quiz's pictures and clips: every resource but its packages. Answer
// pictures for the platform's loader are stored with the halves of their
// bytes swapped, and read as the player reads them.
Json mediaJson(const std::vector<ArchiveEntry>& entries) {
    Json media = Json::array();
    for (const ArchiveEntry& entry : entries) {
        // Package resources are skipped, as is any type other than the media type or RCDATA.
        if (entry.type == packageResourceType ||
            (entry.type != mediaResourceType && entry.type != resourceTypeRcData))
            continue;
        // Swapping is done on a copy, so the caller's entries stay as stored.
        std::vector<uint8_t> bytes = entry.bytes;
        if (entry.type == mediaResourceType && entry.id > scrambledPictureAbove)
            swapByteHalves(bytes.data(), bytes.size());
        Json item = {{"type", entry.type},
                     {"id", entry.id},
                     {"format", fileKindText(guessFileKind(bytes.data(), bytes.size()))},
                     {"bytes", entry.bytes.size()}};
        int width = 0, height = 0;
        // Width and height are added only when pictureSize recognises the bytes as a picture;
        // clips get neither.
        if (pictureSize(bytes.data(), bytes.size(), width, height)) {
            item["width"] = width;
            item["height"] = height;
        }
        media.push_back(item);
    }
    return media;
}

} // namespace

std::string loadedQuizJson(const uint8_t* linkBlock, const std::vector<ArchiveEntry>* media) {
    // Reset first so that messages from an earlier call are not reported with this load.
    memory::reset();
    overrideLinkBlock(linkBlock);
    std::string text;
    {
        // The record is large; it lives on the heap, as in the player.
        auto state = std::make_unique<QuizState>();
        loadContent(*state);
        Json json = stateJson(*state);
        if (media != nullptr)
            json["media"] = mediaJson(*media);
        // Indented by two spaces. Invalid UTF-8 is replaced rather than throwing during the dump.
        text = json.dump(2, ' ', false, Json::error_handler_t::replace);
    }
    // The state is destroyed in the inner scope before the override is removed and the records
    // cleared.
    overrideLinkBlock(nullptr);
    memory::reset();
    return text;
}
