/*
 * Checks a quiz source against what the stored quiz can hold, builds its records (link block, quiz
 * record, code list, alternatives) as byte vectors, and encodes each with lzwEncode into the
 * packages the loader reads. packQuiz runs checkQuizSource first and packs nothing when it reports
 * any error; warnings do not stop it. Every package is decoded back before it is kept, descrambled
 * with the same scrambleBytes call that scrambled it, so a stream the loader would misread is
 * never stored. The quiz record is scrambled with a key position that continues from where the
 * link block's stopped, so the link block must be packed first. findLinkBlock places the link
 * block in a program file after a marker that must occur exactly once.
 */
#include "authoring/package_writer.h"

#include "answers/feedback.h"
#include "answers/text_match.h"
#include "authoring/lzw_encoder.h"
#include "content/content_loader.h"
#include "content/lzw.h"
#include "content/quiz_state.h"
#include "resources/identifiers.h"

#include <algorithm>
#include <cstring>
#include <map>

namespace {

// The longest text accepted is one byte below its capacity; checkCode's message puts maxTextLength
// at 259.
constexpr int maxTextLength = textCapacity - 1;
constexpr int maxLinkLength = linkTextCapacity - 1;
constexpr int maxFooterLength = footerTextCapacity - 1;

// Lines of the code list and the alternatives record end in CR LF; the copies take lineEnd + 2, so
// the string's terminating zero is never stored.
constexpr const char* lineEnd = "\r\n";

// The alternatives of a field are told apart by the byte that ends every
// text of the quiz record, which no stored text may hold.
static_assert(alternativeSeparator == textSeparator);

// Tries with one early widen code at a different place, when a scrambled
// stream would also decode without descrambling.
constexpr size_t maxWidenPlacements = 256;

// Both findings may be added for one text. The length compared is size(), in bytes, so UTF-8 text
// with multibyte characters reaches the limit sooner than its character count suggests.
void checkText(const std::string& text, const std::string& field, size_t limit,
               std::vector<SourceFinding>& errors) {
    if (text.find(textSeparator) != std::string::npos)
        errors.push_back({field, "holds \"|\", which ends a text in the stored quiz"});
    if (text.size() > limit)
        errors.push_back({field, "has " + std::to_string(text.size()) + " characters; at most " +
                                     std::to_string(limit) + " fit"});
}

// Two answers the judge cannot tell apart fold to the same text: the
// judge's own case folding, on a copy.
std::string foldCase(const std::string& text) {
    // upperCaseAnsi works in place, so folding a copy leaves the caller's text unchanged.
    std::string folded = text;
    upperCaseAnsi(folded.data());
    return folded;
}

void checkAnswer(const std::string& answer, const std::string& field,
                 std::vector<SourceFinding>& warnings) {
    // Returning here keeps an empty answer from also drawing the short-answer warning below.
    if (answer.empty()) {
        warnings.push_back({field, "is empty: it can never be judged BRAVO"});
        return;
    }
    if (answer.front() == ' ' || answer.back() == ' ')
        warnings.push_back({field, "begins or ends with a blank: typed answers lose theirs, so "
                                   "it can never be judged BRAVO"});
    // Typed answers are cut to the answer field's length and lose their
    // outer blanks; short answers take an exact match only.
    if (answer.size() > static_cast<size_t>(answerFieldLimit))
        warnings.push_back({field, "is longer than the 55 characters an answer field takes: it "
                                   "can never be judged BRAVO"});
    // For example "Rom" warns while "Paris" does not; an empty answer never reaches this test.
    if (answer.size() <= exactAnswerMaxLength)
        warnings.push_back(
            {field, "has at most 3 characters: only an exact answer is accepted, with no hint"});
}

// The accepted texts of a field beyond its answer: each checked like an
// answer, none empty, at most maxAlternatives, none the same as another of
// the field once trimmed and case folded (as the judge compares them).
void checkAlternatives(const std::string& answer, const std::vector<std::string>& alternatives,
                       const std::string& field, std::vector<SourceFinding>& errors,
                       std::vector<SourceFinding>& warnings) {
    // An error here does not stop the loop: each alternative is still checked and reported.
    if (alternatives.size() > static_cast<size_t>(maxAlternatives))
        errors.push_back({field, "has " + std::to_string(alternatives.size()) +
                                     " alternatives; at most " + std::to_string(maxAlternatives) +
                                     " fit"});
    // The answer is seeded as element [1], so an alternative equal to it is reported against
    // field[1], and alternatives are numbered from [2]. Example: answer "Paris" with alternatives
    // {"Parigi", " paris "} reports the second as the same as answer1[1] once blanks and case are
    // set aside.
    std::map<std::string, std::string> seen = {{judgedForm(answer), field + "[1]"}};
    for (size_t i = 0; i < alternatives.size(); ++i) {
        const std::string element = field + "[" + std::to_string(i + 2) + "]";
        // The stored list has no way to hold an empty text: the player
        // would refuse the whole of it.
        if (alternatives[i].empty()) {
            errors.push_back({element, "is empty: an accepted text holds at least one character"});
            // An empty alternative is reported once; continue keeps it out of the duplicate map
            // and the answer warnings.
            continue;
        }
        checkText(alternatives[i], element, maxTextLength, errors);
        // Line breaks are refused because alternativesRecord ends each field's list with CR LF.
        if (alternatives[i].find_first_of("\r\n") != std::string::npos)
            errors.push_back({element, "holds a line break, which ends a line of the stored "
                                       "alternatives"});
        checkAnswer(alternatives[i], element, warnings);
        // emplace keeps the first field for each judged form, so found names the earlier element
        // when the new one is not added.
        const auto [found, added] = seen.emplace(judgedForm(alternatives[i]), element);
        if (!added)
            errors.push_back({element, "is the same accepted text as " + found->second +
                                           " once blanks and case are set aside"});
    }
}

void appendText(std::vector<uint8_t>& record, const std::string& text) {
    record.insert(record.end(), text.begin(), text.end());
    record.push_back(static_cast<uint8_t>(textSeparator));
}

bool sameBytes(const std::unique_ptr<uint8_t[]>& decoded, size_t size,
               const std::vector<uint8_t>& record) {
    // memcmp is skipped for zero bytes, where decoded may hold no buffer.
    return size == record.size() &&
           (size == 0 || std::memcmp(decoded.get(), record.data(), size) == 0);
}

// Whether the loader would read stored back as record: decoded as it is
// when plain; when scrambled, refused as it is and decoded once
// descrambled from keyPosition.
bool readsBack(std::vector<uint8_t> stored, bool scrambled, int keyPosition,
               const std::vector<uint8_t>& record) {
    // stored is taken by value, so the in-place descrambling below leaves the caller's candidate
    // as it was.
    std::unique_ptr<uint8_t[]> decoded;
    size_t size = 0;
    DecodeResult result = decode(stored.data(), stored.size(), decoded, size);
    if (!scrambled)
        return result == DecodeResult::Ok && sameBytes(decoded, size, record);
    // A scrambled package that decodes as it is would be read as plain by the loader, so it fails
    // here and encodePackage moves on to the next placement.
    if (result == DecodeResult::Ok)
        return false;
    scrambleBytes(stored.data(), stored.size(), keyPosition);
    return decode(stored.data(), stored.size(), decoded, size) == DecodeResult::Ok &&
           sameBytes(decoded, size, record);
}

// Encodes one record into stored bytes, padded with zeros to padTo when it
// is given. A scrambled package whose stream happens to decode even
// without descrambling would be taken as plain by the loader; another
// placement of one early widen code changes every following code, and the
// first placement that reads back right is kept.
PackResult encodePackage(const std::vector<uint8_t>& record, bool scrambled, int keyPosition,
                         size_t padTo, std::vector<uint8_t>& stored) {
    LzwStream stream;
    LzwEncodeResult result = lzwEncode(record.data(), record.size(), stream);
    // Both of the player's length limits map to RecordTooLong; any other encoder failure is
    // EncodingFailed.
    if (result == LzwEncodeResult::InputTooLong || result == LzwEncodeResult::StreamTooLong)
        return PackResult::RecordTooLong;
    if (result != LzwEncodeResult::Ok)
        return PackResult::EncodingFailed;
    // The plain encoding has no extra widen code, so when even it outgrows padTo no placement is
    // tried and the result is LinkBlockTooLong at once.
    if (padTo && stream.bytes.size() > padTo)
        return PackResult::LinkBlockTooLong;
    // Placement 0 is the stream just encoded; placements 1..placements each put one widen before
    // that data code, the last possibly just before the end code. Example: 40 data codes give 41
    // tries; 1000 data codes give 257 (0 to 256).
    const size_t placements =
        stream.dataCodes < maxWidenPlacements ? stream.dataCodes : maxWidenPlacements;
    for (size_t placement = 0; placement <= placements; ++placement) {
        if (placement > 0) {
            LzwEncodeOptions options;
            options.widenBefore.push_back(placement);
            if (lzwEncode(record.data(), record.size(), options, stream) != LzwEncodeResult::Ok)
                continue;
            // An extra widen makes later codes wider and the stream may grow; a placement that no
            // longer fits the padded block is skipped.
            if (padTo && stream.bytes.size() > padTo)
                continue;
        }
        // Padding is added before scrambling, so the zero bytes are scrambled along with the
        // stream.
        std::vector<uint8_t> candidate = stream.bytes;
        if (padTo)
            candidate.resize(padTo, 0);
        if (scrambled)
            scrambleBytes(candidate.data(), candidate.size(), keyPosition);
        // The first candidate that reads back wins, so a stream that needs no moved widen is
        // stored exactly as lzwEncode wrote it.
        if (readsBack(candidate, scrambled, keyPosition, record)) {
            stored = std::move(candidate);
            return PackResult::Ok;
        }
    }
    // Reached only when every placement either failed to encode, outgrew padTo, or did not read
    // back.
    return PackResult::EncodingFailed;
}

} // namespace

void checkQuizSource(const QuizSource& source, std::vector<SourceFinding>& errors,
                     std::vector<SourceFinding>& warnings) {
    // Checks that depend on the reveal mode run only when it is a known mode, so an unknown mode
    // is reported once rather than once per comment.
    const bool revealKnown =
        source.revealMode >= RevealMode::None && source.revealMode <= lastRevealMode;
    if (source.quizMode < QuizMode::List || source.quizMode > lastQuizMode)
        errors.push_back({"mode", "must be list, pictures, audio or video"});
    if (source.answersPerQuestion != 1 && source.answersPerQuestion != 2)
        errors.push_back({"answers", "must be 1 or 2"});
    if (!revealKnown)
        errors.push_back({"reveal", "must be one of the six reveal modes"});

    checkText(source.linkText, "link", maxLinkLength, errors);
    checkText(source.footerText, "footer", maxFooterLength, errors);
    // The link record is only encoded when both texts fit their limits; its encoded size must then
    // fit linkBlockSize, which the message gives as 70 bytes.
    if (source.linkText.size() <= static_cast<size_t>(maxLinkLength) &&
        source.footerText.size() <= static_cast<size_t>(maxFooterLength)) {
        std::vector<uint8_t> record = linkRecord(source);
        LzwStream stream;
        if (lzwEncode(record.data(), record.size(), stream) == LzwEncodeResult::Ok &&
            stream.bytes.size() > linkBlockSize)
            errors.push_back({"link", "link and footer take " +
                                          std::to_string(stream.bytes.size()) +
                                          " bytes once encoded; the link block holds 70"});
    }

    checkText(source.title, "title", maxTextLength, errors);
    checkText(source.author, "author", maxTextLength, errors);
    checkText(source.explanation, "explanation", maxTextLength, errors);
    checkText(source.columnLabel1, "column1", maxTextLength, errors);
    checkText(source.columnLabel2, "column2", maxTextLength, errors);

    // quizRecord stores the question count as one byte; the 96 limit keeps it within that byte.
    if (source.questions.size() > static_cast<size_t>(maxQuestions))
        errors.push_back({"question", "has " + std::to_string(source.questions.size()) +
                                          " questions; a quiz holds at most 96"});
    const bool twoAnswers = source.answersPerQuestion == 2;

    // Shared by every question, so an answer is compared with all answers of earlier questions.
    std::map<std::string, std::string> answersSeen; // folded answer -> first field
    for (size_t i = 0; i < source.questions.size(); ++i) {
        const SourceQuestion& question = source.questions[i];
        const std::string answer1Field = questionField(i, "answer1");
        const std::string answer2Field = questionField(i, "answer2");
        checkText(question.answer1, answer1Field, maxTextLength, errors);
        checkText(question.answer2, answer2Field, maxTextLength, errors);
        checkText(question.questionText, questionField(i, "text"), maxTextLength, errors);
        checkText(question.comment, questionField(i, "comment"), maxTextLength, errors);
        if (source.answersPerQuestion == 1 && !question.answer2.empty())
            errors.push_back({answer2Field, "is stored only with two answers per question"});
        if (revealKnown && !revealCarriesComments(source.revealMode) && !question.comment.empty())
            errors.push_back({questionField(i, "comment"),
                              "is stored only with the reveal modes comment, "
                              "comment-and-picture and all-comments"});

        std::vector<std::pair<std::string, std::string>> answers = {
            {question.answer1, answer1Field}};
        if (twoAnswers && question.answer2 != noSecondAnswer)
            answers.push_back({question.answer2, answer2Field});
        checkAlternatives(question.answer1, question.alternatives1, answer1Field, errors, warnings);
        // When there is no second answer, alternatives2 is an error; otherwise checkAlternatives
        // runs on answer2, and an empty alternatives2 adds no finding.
        if (!question.alternatives2.empty() && (!twoAnswers || question.answer2 == noSecondAnswer))
            errors.push_back({answer2Field, "has alternatives, but no second answer to accept "
                                            "them for"});
        else
            checkAlternatives(question.answer2, question.alternatives2, answer2Field, errors,
                              warnings);
        // This question's answers are merged into answersSeen only after its own loop, so answer1
        // and answer2 of one question never warn against each other. Example: question 3's "PARIS"
        // warns against question[1].answer1 "Paris". Only case is folded here, not blanks.
        std::map<std::string, std::string> ownAnswers;
        for (const auto& [answer, field] : answers) {
            checkAnswer(answer, field, warnings);
            if (answer.empty())
                continue;
            std::string folded = foldCase(answer);
            auto seen = answersSeen.find(folded);
            if (seen != answersSeen.end())
                warnings.push_back({field, "is the same answer as " + seen->second});
            else
                ownAnswers.emplace(folded, field);
        }
        answersSeen.insert(ownAnswers.begin(), ownAnswers.end());
    }

    // A code beyond the question count is an error, one message for all of them.
    if (source.codes.size() > source.questions.size())
        errors.push_back({"codes", "has " + std::to_string(source.codes.size()) + " codes for " +
                                       std::to_string(source.questions.size()) +
                                       (source.questions.size() == 1 ? " question" : " questions") +
                                       "; codes past the last score are never shown"});
    for (size_t i = 0; i < source.codes.size(); ++i)
        checkCode(source.codes[i], "codes[" + std::to_string(i + 1) + "]", errors);
}

void checkCode(const std::string& code, const std::string& field,
               std::vector<SourceFinding>& errors) {
    // A line break would split a code, since codeListRecord ends each code with CR LF.
    if (code.find_first_of("\r\n") != std::string::npos)
        errors.push_back({field, "holds a line break, which ends a code in the stored quiz"});
    if (code.size() > static_cast<size_t>(maxTextLength))
        errors.push_back(
            {field, "has " + std::to_string(code.size()) + " characters; at most 259 fit"});
}

std::vector<uint8_t> linkRecord(const QuizSource& source) {
    std::vector<uint8_t> record = {0, 0}; // two bytes the loader skips
    appendText(record, source.linkText);
    appendText(record, source.footerText);
    return record;
}

std::vector<uint8_t> quizRecord(const QuizSource& source) {
    // Header: one byte the loader does not read, the stored mode, the question count and the
    // answers per question, each narrowed to a byte.
    std::vector<uint8_t> record = {
        0, // not read
        static_cast<uint8_t>(storedQuizMode(source.quizMode)),
        static_cast<uint8_t>(source.questions.size()),
        static_cast<uint8_t>(source.answersPerQuestion),
    };
    appendText(record, source.title);
    appendText(record, source.author);
    appendText(record, source.explanation);
    appendText(record, source.columnLabel1);
    appendText(record, source.columnLabel2);
    for (const SourceQuestion& question : source.questions) {
        appendText(record, question.answer1);
        // In one-answer mode answer2 is not stored; checkQuizSource has refused a non-empty one.
        if (source.answersPerQuestion == 2)
            appendText(record, question.answer2);
        appendText(record, question.questionText);
    }
    // The reveal mode byte comes after all questions, and comments follow it only for modes that
    // carry them.
    record.push_back(static_cast<uint8_t>(source.revealMode));
    if (revealCarriesComments(source.revealMode)) {
        for (const SourceQuestion& question : source.questions) {
            appendText(record, question.comment);
            // The loader skips a second text per question in this mode.
            if (source.revealMode == RevealMode::CommentAndPicture)
                appendText(record, "");
        }
    }
    // The background colour's three bytes end the record.
    record.push_back(source.backgroundRed);
    record.push_back(source.backgroundGreen);
    record.push_back(source.backgroundBlue);
    return record;
}

std::vector<uint8_t> codeListRecord(const QuizSource& source) {
    std::vector<uint8_t> record;
    for (const std::string& code : source.codes) {
        record.insert(record.end(), code.begin(), code.end());
        record.insert(record.end(), lineEnd, lineEnd + 2);
    }
    // A stream holds at least one byte; one empty line reads as no code.
    if (record.empty())
        record.assign(lineEnd, lineEnd + 2);
    return record;
}

std::vector<uint8_t> alternativesRecord(const QuizSource& source) {
    std::vector<uint8_t> record;
    bool any = false;
    // Each field's accepted texts form one line joined by alternativeSeparator, and the line ends
    // in CR LF even when the list is empty, so lines stay in step with the questions. Example: two
    // answers per question, alternatives1 {"a","b"} and no alternatives2 give "a|b\r\n\r\n".
    auto addLine = [&](const std::vector<std::string>& alternatives) {
        for (size_t i = 0; i < alternatives.size(); ++i) {
            if (i > 0)
                record.push_back(static_cast<uint8_t>(alternativeSeparator));
            record.insert(record.end(), alternatives[i].begin(), alternatives[i].end());
            any = true;
        }
        record.insert(record.end(), lineEnd, lineEnd + 2);
    };
    for (const SourceQuestion& question : source.questions) {
        addLine(question.alternatives1);
        if (source.answersPerQuestion == 2)
            addLine(question.alternatives2);
    }
    // No alternatives anywhere yields an empty record, and packQuiz then stores no alternatives
    // package.
    if (!any)
        record.clear();
    return record;
}

PackResult packQuiz(const QuizSource& source, bool scrambled, QuizPackages& packages) {
    std::vector<SourceFinding> errors;
    std::vector<SourceFinding> warnings;
    checkQuizSource(source, errors, warnings);
    // Warnings are not returned; only errors stop packing.
    if (!errors.empty())
        return PackResult::InvalidSource;

    std::vector<uint8_t> link;
    // Key position 0 and padding to linkBlockSize make the block fill the fixed array copied into
    // below.
    PackResult result = encodePackage(linkRecord(source), scrambled, 0, linkBlockSize, link);
    if (result != PackResult::Ok)
        return result;
    std::memcpy(packages.linkBlock, link.data(), linkBlockSize);

    // The loader descrambles the quiz record from where the link block's
    // descrambling stopped.
    int recordKey = scrambled ? quizRecordKeyAfterScrambledLink : 0;
    result = encodePackage(quizRecord(source), scrambled, recordKey, 0, packages.quizRecord);
    if (result != PackResult::Ok)
        return result;
    result = encodePackage(codeListRecord(source), scrambled, 0, 0, packages.codeList);
    if (result != PackResult::Ok)
        return result;
    // Cleared first, so a quiz without alternatives never keeps those of an earlier pack.
    packages.alternatives.clear();
    const std::vector<uint8_t> alternatives = alternativesRecord(source);
    if (alternatives.empty())
        return PackResult::Ok;
    result = encodePackage(alternatives, scrambled, 0, 0, packages.alternatives);
    // A RecordTooLong from the alternatives is told apart from one of the quiz record.
    return result == PackResult::RecordTooLong ? PackResult::AlternativesTooLong : result;
}

LinkBlockSearch findLinkBlock(const uint8_t* file, size_t size, size_t& offset) {
    // A Windows program keeps its quiz among its own resources, which the
    // archive appended on other systems does not reach.
    if (isWindowsProgram(file, size))
        return LinkBlockSearch::WindowsProgram;
    return findLinkBlockMarker(file, size, offset);
}

LinkBlockSearch findLinkBlockMarker(const uint8_t* file, size_t size, size_t& offset) {
    const uint8_t* marker = linkBlockMarker();
    const uint8_t* end = file + size;
    // The second search starts one byte after the first hit, so an overlapping second marker also
    // counts as ambiguous.
    const uint8_t* found = std::search(file, end, marker, marker + linkBlockMarkerSize);
    if (found == end)
        return LinkBlockSearch::Missing;
    if (std::search(found + 1, end, marker, marker + linkBlockMarkerSize) != end)
        return LinkBlockSearch::Ambiguous;
    size_t at = static_cast<size_t>(found - file) + linkBlockMarkerSize;
    // The link block follows the marker. Example: size 1000 and marker ending at 950 leave 50
    // bytes, fewer than 70, so the result is Cut.
    if (size - at < linkBlockSize)
        return LinkBlockSearch::Cut;
    // offset is written only on Found.
    offset = at;
    return LinkBlockSearch::Found;
}

std::string judgedForm(const std::string& text) {
    // typedAsCompared fills the buffer with the compared form of text; the result is taken up to
    // its first zero byte.
    char field[textCapacity];
    typedAsCompared(text.c_str(), field);
    return field;
}

std::string questionField(size_t index, const char* name) {
    // Numbered from 1: index 0 and "answer1" give "question[1].answer1".
    return "question[" + std::to_string(index + 1) + "]." + name;
}
