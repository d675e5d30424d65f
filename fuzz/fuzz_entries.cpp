/*
 * Fuzzer entry points, each taking one input's bytes and failing through require when the code
 * under test breaks a rule it states. They cover the LZW decoder and encoder, the content loader,
 * the progress file, the PNG decoder, the TOML quiz source through packing and loading, the
 * resource archive, the web page, picture files and their preparation, Windows executable
 * resources, the link block search, bitmap resampling, the code page conversion and GIFT import.
 * CleanSlate empties the memory windowing backend and the resource table around an input, and
 * InWorkFolder moves into the work folder under the program name Quiz.exe. Most entries also write
 * what they read back out, read it again, and require the same result.
 */
#include "fuzz/fuzz_entries.h"
#include "fuzz/fuzz_support.h"

#include "authoring/imported_quiz.h"
#include "authoring/lzw_encoder.h"
#include "authoring/package_writer.h"
#include "authoring/pe_resources.h"
#include "authoring/picture_prep.h"
#include "authoring/quiz_checks.h"
#include "authoring/quiz_toml.h"
#include "content/content_loader.h"
#include "content/link_block.h"
#include "content/lzw.h"
#include "content/progress.h"
#include "content/quiz_state.h"
#include "media/png/png_decoder.h"
#include "platform/archive.h"
#include "platform/codepage.h"
#include "platform/jpeg_tables.h"
#include "platform/memory/memory_ui.h"
#include "platform/pixels.h"
#include "platform/resources.h"
#include "platform/system.h"
#include "platform/web_page.h"
#include "resources/identifiers.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <system_error>
#include <tuple>
#include <vector>

namespace {

namespace fs = std::filesystem;

using fuzz::require;
using fuzz::workFolder;
using fuzz::writeFile;

// A text field holds its terminating zero within its capacity.
bool terminated(const char* field, int capacity) {
    // The whole capacity is searched: a field with no zero inside it would make strlen and strcmp
    // read past its end.
    return std::memchr(field, '\0', static_cast<size_t>(capacity)) != nullptr;
}

// Runs in the work folder, where the progress file of a program named
// Quiz.exe lives, and returns to the previous folder afterwards.
struct InWorkFolder {
    fs::path previous;
    InWorkFolder() {
        previous = fs::current_path();
        fs::current_path(workFolder());
        // While this override holds, the progress file's name comes from Quiz.exe rather than from
        // the fuzzer's own name.
        overrideModuleFileName("Quiz.exe");
    }
    ~InWorkFolder() {
        // The override is undone before the folder is restored, the reverse of the constructor's
        // order.
        overrideModuleFileName(nullptr);
        fs::current_path(previous);
    }
};

// Every input starts from an empty windowing backend and resource table.
struct CleanSlate {
    CleanSlate() {
        memory::reset();
        clearResources();
    }
    ~CleanSlate() {
        // The link block override is cleared because the fuzzer entries point it at their own
        // local arrays, which no longer exist once an input is done.
        overrideLinkBlock(nullptr);
        clearResources();
        memory::reset();
    }
};

void checkDecode(const uint8_t* data, size_t size, const char* what) {
    std::unique_ptr<uint8_t[]> output;
    size_t length = 12345;
    // The results and the buffer are checked together: Ok must hand out a buffer of at most
    // lzwMaxOutput bytes, and the two failures must hand out none.
    const DecodeResult result = decode(data, size, output, length);
    require(result == DecodeResult::Ok || result == DecodeResult::TooShort ||
                result == DecodeResult::Corrupt,
            what);
    if (result == DecodeResult::Ok)
        require(output != nullptr && length <= lzwMaxOutput, "a decoded stream fits the output");
    else
        require(output == nullptr, "a failed decode hands out no buffer");
}

bool decodesTo(const std::vector<uint8_t>& stream, const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> output;
    size_t length = 0;
    // memcmp runs only once the lengths match, so it never reads past the decoded buffer.
    return decode(stream.data(), stream.size(), output, length) == DecodeResult::Ok &&
           length == size && std::memcmp(output.get(), data, size) == 0;
}

// Everything loadContent leaves in the state stays within its fields.
void checkState(const QuizState& state) {
    require(state.questionCount >= 0 && state.questionCount <= maxQuestions,
            "the question count stays within 0 to 96");
    const char* const texts[] = {state.title, state.author, state.explanation, state.columnLabel1,
                                 state.columnLabel2};
    for (const char* text : texts)
        require(terminated(text, textCapacity), "quiz texts end within their fields");
    require(terminated(state.linkText, linkTextCapacity), "the link ends within its field");
    require(terminated(state.footerText, footerTextCapacity), "the footer ends within its field");
    for (const auto& code : state.codes)
        require(terminated(code, textCapacity), "codes end within their fields");
    int entries = 0;
    // The entries are counted along the list itself, apart from questionCount, so a list longer
    // than the count is still caught.
    for (const QuestionEntry* entry = state.firstQuestion; entry; entry = entry->next) {
        ++entries;
        require(terminated(entry->answer1, textCapacity) &&
                    terminated(entry->answer2, textCapacity) &&
                    terminated(entry->questionText, textCapacity) &&
                    terminated(entry->comment, textCapacity),
                "question texts end within their fields");
    }
    require(entries <= maxQuestions, "at most 96 questions are made");
    // Accepted answers: none, or one list a progress line, each of at most
    // maxAlternatives texts that a field can hold and a line can carry.
    require(state.alternatives.empty() ||
                state.alternatives.size() == static_cast<size_t>(answerFieldCount(state)),
            "accepted answers come one list a field, or not at all");
    for (const auto& field : state.alternatives) {
        require(field.size() <= static_cast<size_t>(maxAlternatives),
                "a field has at most 8 accepted answers");
        for (const std::string& text : field)
            require(!text.empty() && text.size() <= static_cast<size_t>(textMaxLength) &&
                        text.find_first_of("\r\n|") == std::string::npos,
                    "an accepted answer fits a field and holds no line end or separator");
    }
    // CleanSlate emptied the message list, so any message here comes from this load.
    require(memory::messages().size() <= 1, "loading tells at most one failure");
}

// The window whose answer edits the progress file is saved from.
ui::WindowHandle makeAnswerPane() {
    // Every event returns 0: the window exists only to parent the answer edits that saveProgress
    // reads.
    ui::registerWindowClass("FuzzPane",
                            [](ui::WindowHandle, const ui::Event&) { return ui::Result{0}; });
    return ui::createMainWindow("FuzzPane", "pane", 100, 100);
}

constexpr int progressQuestions = maxQuestions;
constexpr int progressAnswers = 2;
// 96 questions of 2 answers make 192 lines, the most a save writes.
constexpr int progressLines = progressQuestions * progressAnswers;

std::vector<std::string> readAllLines() {
    ProgressReader reader;
    openProgress(reader);
    std::vector<std::string> lines;
    for (int i = 0; i < progressLines; ++i) {
        char line[answerFieldLimit + 1];
        // The buffer is filled with 'x' so that a read which leaves no terminating zero fails the
        // check below instead of finding an old zero.
        std::memset(line, 'x', sizeof line);
        const size_t before = reader.position;
        readProgressLine(reader, line);
        require(terminated(line, sizeof line), "a progress line ends within 55 characters");
        const size_t length = std::strlen(line);
        require(std::memchr(line, '\r', length) == nullptr, "a progress line holds no return");
        // A non-empty line must be the bytes at the position where the read began: for a file
        // "ab\r\ncd", the first line is "ab", taken from offset 0.
        require(length == 0 || (before + length <= reader.size &&
                                std::memcmp(reader.contents.get() + before, line, length) == 0),
                "a progress line is the start of what is left of the file");
        // The position may end one byte past the contents, but no further.
        require(reader.position <= reader.size + 1, "reading stays within the file");
        lines.push_back(line);
    }
    closeProgress(reader);
    return lines;
}

void checkQuizLoads(const QuizSource& source, const QuizPackages& packages) {
    CleanSlate slate;
    // The link block comes from the packages rather than from a program file, as the packer would
    // have written it.
    overrideLinkBlock(packages.linkBlock);
    installResource(packageResourceType, quizRecordId, packages.quizRecord);
    installResource(packageResourceType, codeListId, packages.codeList);
    if (!packages.alternatives.empty())
        installResource(packageResourceType, alternativesId, packages.alternatives);
    // The record holds, among others, 96 codes of 260 bytes each, so it is made on the heap.
    auto state = std::make_unique<QuizState>();
    loadContent(*state);
    // A quiz the packer accepted must load without any message, which is stricter than
    // checkState's limit of one.
    require(memory::messages().empty(), "a packed quiz loads without a message");
    require(std::strcmp(state->linkText, source.linkText.c_str()) == 0 &&
                std::strcmp(state->footerText, source.footerText.c_str()) == 0 &&
                std::strcmp(state->title, source.title.c_str()) == 0 &&
                std::strcmp(state->author, source.author.c_str()) == 0 &&
                std::strcmp(state->explanation, source.explanation.c_str()) == 0 &&
                std::strcmp(state->columnLabel1, source.columnLabel1.c_str()) == 0 &&
                std::strcmp(state->columnLabel2, source.columnLabel2.c_str()) == 0,
            "a packed quiz's texts load as written");
    require(state->quizMode == source.quizMode &&
                state->answersPerQuestion == source.answersPerQuestion &&
                state->revealMode == source.revealMode &&
                state->questionCount == static_cast<int>(source.questions.size()) &&
                state->backgroundRed == source.backgroundRed &&
                state->backgroundGreen == source.backgroundGreen &&
                state->backgroundBlue == source.backgroundBlue,
            "a packed quiz's modes, count and colour load as written");
    const bool comments = revealCarriesComments(source.revealMode);
    const QuestionEntry* entry = state->firstQuestion;
    for (const SourceQuestion& question : source.questions) {
        require(entry != nullptr, "every packed question loads");
        require(std::strcmp(entry->answer1, question.answer1.c_str()) == 0 &&
                    std::strcmp(entry->answer2, question.answer2.c_str()) == 0 &&
                    std::strcmp(entry->questionText, question.questionText.c_str()) == 0 &&
                    std::strcmp(entry->comment, comments ? question.comment.c_str() : "") == 0,
                "a packed question loads as written");
        entry = entry->next;
    }
    require(entry == nullptr, "no question loads that was not packed");
    for (size_t i = 0; i < source.questions.size(); ++i) {
        // Only one code per question is compared; a question past the listed codes must load an
        // empty code, so 5 questions with 3 codes need codes[3] and codes[4] empty.
        const char* code = i < source.codes.size() ? source.codes[i].c_str() : "";
        require(std::strcmp(state->codes[i], code) == 0, "a packed code loads as written");
    }
    // Alternatives come back one entry a field, in the progress file's
    // order, or not at all when the quiz has none.
    std::vector<std::vector<std::string>> alternatives;
    for (const SourceQuestion& question : source.questions) {
        // The expected lists follow the progress file's order: question 1's first field, then its
        // second in a two-answer quiz, then question 2's, and so on.
        alternatives.push_back(question.alternatives1);
        if (source.answersPerQuestion == 2)
            alternatives.push_back(question.alternatives2);
    }
    // With no alternatives package, the loader must leave the list empty even where questions
    // listed alternatives.
    if (packages.alternatives.empty())
        alternatives.clear();
    require(state->alternatives == alternatives, "a packed quiz's alternatives load as written");
}

} // namespace

void fuzzLzwDecode(const uint8_t* data, size_t size) {
    checkDecode(data, size, "decode gives one of its documented results");
    // Empty inputs and inputs above lzwMaxOutput get only the decoding check.
    if (size == 0 || size > lzwMaxOutput)
        return;
    // The same bytes as text: whatever the encoder writes, with or without
    // early widen and reset codes, decodes back to them. The first byte
    // chooses whether to try (the encoder clears a 2 MB table each time, so
    // half of the inputs are enough) and with which options.
    if (data[0] % 4 != 0 && data[0] % 4 != 1)
        return;
    LzwEncodeOptions options;
    // When data[0] % 4 is 1, a reset point of 260 to 559 and an early widening of 0 to 7 are
    // tried: data[0] = 5 gives resetAt 265. When it is 0, the default options are used.
    if (data[0] % 4 == 1) {
        options.resetAt = 260 + data[0] % 300;
        options.widenEarlyBy = data[size - 1] % 8;
    }
    LzwStream stream;
    const LzwEncodeResult result = lzwEncode(data, size, options, stream);
    // Any text of at most 4096 bytes must encode; longer ones may be refused as too long.
    require(result == LzwEncodeResult::Ok ||
                (result == LzwEncodeResult::StreamTooLong && size > 4096),
            "a short text can always be encoded");
    if (result == LzwEncodeResult::Ok)
        require(decodesTo(stream.bytes, data, size), "a stream decodes to what was encoded");
}

void fuzzContentLoader(const uint8_t* data, size_t size) {
    CleanSlate slate;
    uint8_t linkBlock[linkBlockSize] = {};
    // The first linkBlockSize bytes are the link block; a shorter input leaves the rest of it
    // zero.
    const size_t linkBytes = size < linkBlockSize ? size : linkBlockSize;
    if (linkBytes > 0)
        std::memcpy(linkBlock, data, linkBytes);
    size_t position = linkBytes;
    overrideLinkBlock(linkBlock);
    // The quiz record and the code list each come with their length; the
    // accepted answers take the rest.
    const int lengthGiven[] = {quizRecordId, codeListId};
    for (int id : lengthGiven) {
        size_t length = 0;
        // With fewer than two bytes left, the position jumps to the end, so this package and every
        // later one are empty.
        if (size - position >= 2) {
            // The length is two bytes, most significant first: 0x01 0x02 gives 258.
            length = static_cast<size_t>(data[position]) << 8 | data[position + 1];
            position += 2;
        } else {
            position = size;
        }
        // A length beyond the input is cut to what is left.
        length = std::min(length, size - position);
        // An empty package is not installed, so the loader finds it missing rather than empty.
        if (length > 0)
            installResource(packageResourceType, id,
                            std::vector<uint8_t>(data + position, data + position + length));
        position += length;
    }
    // Whatever follows the two packages becomes the alternatives package.
    if (position < size)
        installResource(packageResourceType, alternativesId,
                        std::vector<uint8_t>(data + position, data + size));
    auto state = std::make_unique<QuizState>();
    loadContent(*state);
    checkState(*state);
}

void fuzzProgressReader(const uint8_t* data, size_t size) {
    CleanSlate slate;
    InWorkFolder here;
    // The input itself is the progress file, under the name InWorkFolder arranges.
    writeFile("Quiz.txt", data, size);
    const std::vector<std::string> lines = readAllLines();

    // What was read is what the answer edits hold; saving them and reading
    // again must give the same answers.
    QuizState state;
    // The largest quiz, so that the save writes one line for each of the 192 lines read.
    state.questionCount = progressQuestions;
    state.answersPerQuestion = progressAnswers;
    state.questionPane = makeAnswerPane();
    for (int i = 0; i < progressLines; ++i)
        ui::createControl(state.questionPane, ui::ControlKind::Edit, answerEditOfField(i + 1),
                          lines[i].c_str(), 0, 0, 0, 10, 10);
    saveProgress(state);
    // Lines read are at most 55 characters and hold no return, so the CR LF lines the save writes
    // must read back the same 192 lines.
    require(readAllLines() == lines, "saved answers read back as they were");
}

void fuzzPngDecoder(const uint8_t* data, size_t size) {
    CleanSlate slate;
    PngDecoder decoder;
    pngInit(decoder);
    // An empty input is passed as null instead of a pointer that may point anywhere.
    const bool loaded = pngLoadBytes(decoder, size ? data : nullptr, size);
    require(loaded == (decoder.state == PngState::Parsed),
            "a load parses or leaves the decoder empty");
    if (!loaded) {
        require(decoder.error == PngError::NotPng || decoder.error == PngError::Unsupported ||
                    decoder.error == PngError::ResourceUnreadable,
                "a refused file has a load error");
        pngFree(decoder);
        return;
    }
    require(decoder.width > 0 && decoder.height > 0, "a loaded image has a size");
    uint32_t rawSize = 0;
    // An image whose raw size cannot be worked out, or exceeds fuzzPngRawLimit, is freed without
    // decoding.
    if (!pngRawSize(decoder, rawSize) || rawSize > fuzzPngRawLimit) {
        pngFree(decoder);
        return;
    }
    if (!pngDecode(decoder)) {
        // A failed decode must leave the image parsed, with no raw buffer.
        require(decoder.raw == nullptr && decoder.state == PngState::Parsed,
                "a failed decode leaves no buffer");
        require(decoder.error == PngError::NotPng || decoder.error == PngError::Unsupported,
                "a failed decode has a decode error");
        pngFree(decoder);
        return;
    }
    require(decoder.rawSize == rawSize && decoder.raw != nullptr, "a decode fills the raw buffer");
    ui::BitmapHandle bitmap = pngMakeBitmap(decoder);
    if (bitmap) {
        int width = 0;
        int height = 0;
        require(ui::bitmapSize(bitmap, width, height) &&
                    static_cast<uint32_t>(width) == decoder.width &&
                    static_cast<uint32_t>(height) == decoder.height,
                "the bitmap has the image's size");
        ui::deleteBitmap(bitmap);
    } else {
        // A row of an unknown filter type leaves the error of the decode.
        require(decoder.error == PngError::Bitmap || decoder.error == PngError::None,
                "a bitmap not made says why");
    }
    pngFree(decoder);
    static const PngDecoder empty{};
    // The freed decoder is compared byte for byte with a static, zero-initialised one.
    require(std::memcmp(&decoder, &empty, sizeof decoder) == 0, "a freed decoder is empty");
}

void fuzzQuizToml(const uint8_t* data, size_t size) {
    CleanSlate slate;
    const fs::path path = workFolder() / "quiz.toml";
    writeFile(path, data, size);
    QuizReport report;
    report.quizPath = path.string();
    QuizSource source;
    std::vector<QuizMediaFile> media;
    const bool read = readQuizSource(path.string(), report, source, media);
    // A read that fails must have given at least one error.
    require(read || !report.errors.empty(), "a file that is not TOML is reported");
    if (!read || !report.errors.empty())
        return;
    std::vector<SourceFinding> errors;
    std::vector<SourceFinding> warnings;
    checkQuizSource(source, errors, warnings);
    checkQuizPlays(source, media, errors, warnings);
    // Every finding names a line of the file, or none.
    const int lines = static_cast<int>(std::count(data, data + size, '\n')) + 1;
    for (const auto* findings : {&errors, &warnings}) {
        for (const SourceFinding& finding : *findings) {
            const int line = report.lineOfField(finding.field);
            require(line >= 0 && line <= lines, "a finding's line is in the file");
        }
    }
    if (!errors.empty())
        return;
    // Each quiz is packed twice, plain and scrambled; only the scrambled pack may fail in
    // encoding.
    for (bool scrambled : {false, true}) {
        QuizPackages packages;
        const PackResult result = packQuiz(source, scrambled, packages);
        require(result == PackResult::Ok || result == PackResult::LinkBlockTooLong ||
                    result == PackResult::RecordTooLong ||
                    result == PackResult::AlternativesTooLong ||
                    (scrambled && result == PackResult::EncodingFailed),
                "a quiz without findings is packed or refused for its size");
        if (result == PackResult::Ok)
            checkQuizLoads(source, packages);
    }
}

namespace {

bool sameEntries(const std::vector<ArchiveEntry>& a, const std::vector<ArchiveEntry>& b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // Entries are compared in order, so the same entries in another order do not count as the
        // same.
        if (a[i].type != b[i].type || a[i].id != b[i].id || a[i].bytes != b[i].bytes)
            return false;
    }
    return true;
}

} // namespace

void fuzzResourceArchive(const uint8_t* data, size_t size) {
    std::vector<ArchiveEntry> entries;
    // Preset to a number other than the usual size, so that a read which finds no archive must set
    // programSize to the whole size to pass.
    size_t programSize = 12345;
    const ArchiveStatus status = readArchive(size ? data : nullptr, size, entries, programSize);
    require(status == ArchiveStatus::Found || status == ArchiveStatus::Absent ||
                status == ArchiveStatus::Damaged,
            "a read finds an archive, none, or a damaged one");
    if (status != ArchiveStatus::Found) {
        require(entries.empty() && programSize == size,
                "a file without a sound archive is all program and no entries");
    } else {
        require(programSize <= size, "the program ends within the file");
        // The entry sizes are summed in 64 bits.
        uint64_t total = 0;
        for (const ArchiveEntry& entry : entries)
            total += entry.bytes.size();
        require(total <= size - programSize, "the entries hold no more bytes than the archive");
    }

    // The file reader sees the same file the same way.
    const fs::path path = workFolder() / "program";
    writeFile(path, data, size);
    std::vector<ArchiveEntry> fromFile;
    const ArchiveStatus fileStatus = readArchiveFile(path.string().c_str(), fromFile);
#ifdef _WIN32
    // Windows players carry their resources in the executable format.
    require(fileStatus == ArchiveStatus::Absent && fromFile.empty(),
            "no archive is read from a file on Windows");
#else
    // Outside Windows, reading from the file must agree with reading from memory in status and
    // entries.
    require(fileStatus == status, "the file reader finds what the memory reader finds");
    require(sameEntries(fromFile, entries), "the file reader reads the same entries");
#endif
    if (status != ArchiveStatus::Found)
        return;

    // What was read can be written again, after the same program bytes, and
    // reads back as it was.
    std::vector<uint8_t> archive;
    require(buildArchive(entries, archive), "entries read from an archive can be written");
    // The original program bytes, then the rebuilt archive: this must read back with the same
    // program size and entries.
    std::vector<uint8_t> again(data, data + programSize);
    again.insert(again.end(), archive.begin(), archive.end());
    std::vector<ArchiveEntry> reread;
    size_t rereadProgramSize = 0;
    require(readArchive(again.data(), again.size(), reread, rereadProgramSize) ==
                    ArchiveStatus::Found &&
                rereadProgramSize == programSize && sameEntries(reread, entries),
            "a written archive reads back as it was");
}

void fuzzWebPage(const uint8_t* data, size_t size) {
    std::vector<ArchiveEntry> entries;
    // The block starts non-empty, so a refused page must clear it for the check below to pass.
    std::vector<uint8_t> block{1};
    const WebPageStatus status =
        readWebPage(size ? data : nullptr, size, linkBlockSize, entries, block);
    require(status == WebPageStatus::Found || status == WebPageStatus::NotWebPlayer ||
                status == WebPageStatus::MissingElement ||
                status == WebPageStatus::RepeatedElement || status == WebPageStatus::Unclosed ||
                status == WebPageStatus::ArchiveDamaged ||
                status == WebPageStatus::LinkBlockDamaged,
            "a page read gives a documented result");
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<uint8_t> decoded;
    // The base64 round trip is checked on every input, whatever the page read gave.
    if (decodeBase64(text, decoded)) {
        std::vector<uint8_t> again;
        require(decodeBase64(encodeBase64(decoded.data(), decoded.size()), again) &&
                    again == decoded,
                "decoded base64 comes back from its encoding");
    } else {
        require(decoded.empty(), "text that is not base64 decodes to nothing");
    }
    if (status != WebPageStatus::Found) {
        require(entries.empty() && block.empty(), "a page refused gives no quiz");
        return;
    }
    require(block.empty() || block.size() == linkBlockSize, "a link block is whole or none");
    WebPageLayout layout;
    require(findWebPageElements(data, size, layout) == WebPageStatus::Found,
            "a page read has its elements");
    WebPageSpan spans[] = {layout.archive, layout.linkBlock};
    // The two elements' spans are put in page order, whichever of them comes first.
    if (spans[1].start < spans[0].start)
        std::swap(spans[0], spans[1]);
    require(spans[0].start <= spans[0].end && spans[0].end <= spans[1].start &&
                spans[1].start <= spans[1].end && spans[1].end <= size,
            "the elements' texts lie apart, within the page");

    // Written again as the packer writes a page, the quiz reads back.
    std::vector<uint8_t> archive;
    require(buildArchive(entries, archive), "entries read from a page can be written");
    const std::string archiveText =
        entries.empty() ? "" : encodeBase64(archive.data(), archive.size());
    const std::string blockText = encodeBase64(block.data(), block.size());
    // The page is rebuilt from the text before the first span, that element's new text, the text
    // between, the second element's new text and the rest.
    std::string page(text.substr(0, spans[0].start));
    page += spans[0].start == layout.archive.start ? archiveText : blockText;
    page += text.substr(spans[0].end, spans[1].start - spans[0].end);
    page += spans[1].start == layout.archive.start ? archiveText : blockText;
    page += text.substr(spans[1].end);
    std::vector<ArchiveEntry> reread;
    std::vector<uint8_t> rereadBlock;
    require(readWebPage(reinterpret_cast<const uint8_t*>(page.data()), page.size(), linkBlockSize,
                        reread, rereadBlock) == WebPageStatus::Found &&
                sameEntries(reread, entries) && rereadBlock == block,
            "a page written again reads back as it was");
}

void fuzzPictureFile(const uint8_t* data, size_t size) {
    // Taken before decoding, since any picture that decodes must have had tables that fit.
    const bool tablesFit = jpegTablesFit(data, size);
    int width = 0;
    int height = 0;
    if (pictureSize(data, size, width, height)) {
        const int64_t pixels = int64_t{width} * height;
        // Pictures above the fuzzer's pixel limit are skipped only while within maxPicturePixels;
        // larger ones are still decoded and must be refused.
        if (pixels > fuzzPicturePixelLimit && pixels <= maxPicturePixels)
            return;
    }
    PixelImage image;
    // A nonzero width, so a refusal must reset it to 0 for the check below.
    image.width = 7;
    if (!decodePictureFile(data, size, image)) {
        require(image.width == 0 && image.height == 0 && image.pixels.empty(),
                "a picture not read leaves no pixels");
        return;
    }
    require(tablesFit, "a picture read has Huffman tables that fit");
    require(image.width > 0 && image.height > 0 && image.width <= maxPictureSide &&
                image.height <= maxPictureSide &&
                int64_t{image.width} * image.height <= maxPicturePixels,
            "a picture read is within the size limits");
    require(image.pixels.size() == static_cast<size_t>(image.width) * image.height * 4,
            "a picture read has four bytes a pixel");
    for (size_t i = 3; i < image.pixels.size(); i += 4)
        require(image.pixels[i] == 0, "the fourth byte of a pixel is 0");
}

namespace {

// The order of a resource directory, for comparing resources read in any
// order.
auto resourceKey(const PeResource& resource) {
    // Tuples compare member by member: type, then name, then language.
    return std::tie(resource.type.number, resource.type.text, resource.name.number,
                    resource.name.text, resource.language);
}

// Both lists are taken by value and sorted, so the callers' order does not matter.
bool sameResources(std::vector<PeResource> a, std::vector<PeResource> b) {
    const auto byKey = [](const PeResource& x, const PeResource& y) {
        return resourceKey(x) < resourceKey(y);
    };
    std::sort(a.begin(), a.end(), byKey);
    std::sort(b.begin(), b.end(), byKey);
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (resourceKey(a[i]) != resourceKey(b[i]) || a[i].codePage != b[i].codePage ||
            a[i].bytes != b[i].bytes)
            return false;
    }
    return true;
}

// A Found search points at 70 bytes that follow the only marker; the
// other results are what the bytes searched hold.
void checkLinkBlockSearch(LinkBlockSearch result, const uint8_t* bytes, size_t size,
                          size_t offset) {
    const uint8_t* marker = linkBlockMarker();
    const uint8_t* end = bytes + size;
    const uint8_t* first = std::search(bytes, end, marker, marker + linkBlockMarkerSize);
    const bool twice =
        first != end && std::search(first + 1, end, marker, marker + linkBlockMarkerSize) != end;
    switch (result) {
    case LinkBlockSearch::Found:
        require(first != end && !twice &&
                    offset == static_cast<size_t>(first - bytes) + linkBlockMarkerSize &&
                    offset + linkBlockSize <= size,
                "a link block found follows the only marker, whole");
        return;
    case LinkBlockSearch::Missing: require(first == end, "no marker: missing"); return;
    case LinkBlockSearch::Ambiguous: require(twice, "two markers: ambiguous"); return;
    case LinkBlockSearch::Cut:
        // Cut means a single marker with fewer bytes from its start to the end than a marker and a
        // whole block.
        require(first != end && !twice &&
                    static_cast<size_t>(end - first) < linkBlockMarkerSize + linkBlockSize,
                "a block cut short follows the only marker");
        return;
    // WindowsProgram falls through to the failure below: this check is only reached for bytes that
    // are not sent to the resources.
    case LinkBlockSearch::WindowsProgram: break;
    }
    require(false, "a search gives one of its documented results");
}

} // namespace

void fuzzPeResources(const uint8_t* data, size_t size) {
    size_t offset = 0;
    const LinkBlockSearch search = findPeLinkBlock(data, size, offset);
    require(search != LinkBlockSearch::WindowsProgram,
            "a Windows program's link block is searched for, not sent elsewhere");
    // Past the "MZ", the search is that of any player.
    if (size >= 2)
        checkLinkBlockSearch(search, data + 2, size - 2,
                             search == LinkBlockSearch::Found ? offset - 2 : 0);

    std::vector<PeResource> resources;
    // One element in advance, so a failed read must empty the list.
    resources.resize(1);
    const PeResult read = readPeResources(data, size, resources);
    require(read == PeResult::Ok || read == PeResult::NotExecutable ||
                read == PeResult::DamagedHeaders || read == PeResult::DamagedResources,
            "a read gives one of its documented results");
    if (read != PeResult::Ok) {
        require(resources.empty(), "a damaged file gives no resources");
        return;
    }
    for (const PeResource& resource : resources) {
        // A type that has a text must name the same type when that text is turned back into a
        // type.
        const std::string text = peTypeText(resource.type);
        if (!text.empty()) {
            const PeName back = peTypeOf(text);
            require(back.number == resource.type.number && back.text == resource.type.text,
                    "a type's text names the same type");
        }
    }

    // A quiz packed in: one resource added, the file written again, and
    // everything reads back.
    PeResource added;
    added.type = peTypeOf("PATCH");
    added.name.number = static_cast<uint16_t>(quizRecordId);
    // The added resource holds up to the first 64 bytes of the input, under the quiz record's
    // identifier.
    added.bytes.assign(data, data + std::min<size_t>(size, 64));
    std::vector<PeResource> merged = resources;
    mergePeResources(merged, {added});
    std::vector<uint8_t> output;
    const PeResult written = writePeResources(data, size, merged, output);
    // Writing needs more of the headers than reading: a section table and a
    // resource directory entry, section data within the file.
    require(written == PeResult::Ok || written == PeResult::DamagedHeaders ||
                written == PeResult::NoRoomForSection || written == PeResult::TooLarge ||
                written == PeResult::Signed || written == PeResult::DuplicateResource,
            "a write gives one of its documented results");
    // A write refused for any reason must leave the output empty.
    require(written == PeResult::Ok || output.empty(), "a refused write gives no file");
    if (written != PeResult::Ok)
        return;
    std::vector<PeResource> reread;
    require(readPeResources(output.data(), output.size(), reread) == PeResult::Ok,
            "a written file reads");
    require(sameResources(reread, merged), "a written file holds the resources written");
}

void fuzzLinkBlock(const uint8_t* data, size_t size) {
    size_t offset = 0;
    const LinkBlockSearch result = findLinkBlock(data, size, offset);
    const bool windows = size >= 2 && data[0] == 'M' && data[1] == 'Z';
    // A search result of WindowsProgram must come exactly for inputs that begin with "MZ".
    require((result == LinkBlockSearch::WindowsProgram) == windows,
            "Windows programs, and only they, are sent to their resources");
    if (!windows)
        checkLinkBlockSearch(result, data, size, offset);
}

void fuzzResample(const uint8_t* data, size_t size) {
    constexpr size_t headerSize = 8;
    constexpr size_t tableSize = 256 * 4;
    if (size < headerSize)
        return;
    // Three of the eight depths, 16, 0 and 2, are ones the readers must refuse.
    static const int depths[] = {1, 4, 8, 24, 32, 16, 0, 2};
    ui::BitmapInfo info;
    // data[0] gives a width of 1 to 64 and data[1] a height of 1 to 64, negated when bit 0 of
    // data[2] is set. Bits 1 to 3 of data[2] choose the depth, and data[3..4] and data[5..6] give
    // the target size, low byte first, taken modulo 257.
    info.width = 1 + data[0] % 64;
    info.height = (1 + data[1] % 64) * (data[2] & 1 ? -1 : 1);
    info.bitsPerPixel = depths[data[2] >> 1 & 7];
    const int width = (data[3] | data[4] << 8) % 257;
    const int height = (data[5] | data[6] << 8) % 257;
    size_t position = headerSize;
    // The colour table takes as much of its 1024 bytes as the input still holds after the header.
    const size_t table = std::min(tableSize, size - position);
    std::memcpy(info.colours, data + position, table);
    position += table;
    const int rows = info.height < 0 ? -info.height : info.height;
    // One row's bytes for the depth, times the row count; pixel bytes the input lacks stay zero.
    std::vector<uint8_t> bits(
        static_cast<size_t>(ui::bitmapRowBytes(info.width, info.bitsPerPixel)) * rows);
    if (!bits.empty())
        std::memcpy(bits.data(), data + position, std::min(bits.size(), size - position));

    const bool depthKnown = info.bitsPerPixel == 1 || info.bitsPerPixel == 4 ||
                            info.bitsPerPixel == 8 || info.bitsPerPixel == 24 ||
                            info.bitsPerPixel == 32;
    PixelImage source;
    require(bitmapPixels(info, bits.data(), source) == depthKnown,
            "a bitmap of a known depth is read, and only such a bitmap");
    if (depthKnown)
        require(source.width == info.width && source.height == rows &&
                    source.pixels.size() == static_cast<size_t>(info.width) * rows * 4,
                "a bitmap is read at its size");
    PixelImage result;
    // A nonzero width, so a refusal must reset it.
    result.width = 5;
    const bool resampled = resampleBitmap(info, bits.data(), width, height, result);
    // A target width or height of 0 must be refused, as must any depth not read.
    require(resampled == (depthKnown && width > 0 && height > 0),
            "a readable bitmap is resampled to any size within the limits");
    if (!resampled) {
        require(result.width == 0 && result.height == 0 && result.pixels.empty(),
                "a bitmap not resampled leaves no pixels");
        return;
    }
    require(result.width == width && result.height == height &&
                result.pixels.size() == static_cast<size_t>(width) * height * 4,
            "a resampled picture has the size asked for");

    // Resampling the pixels read gives the same picture.
    PixelImage fromPixels;
    require(resamplePixels(source, width, height, fromPixels) && fromPixels.pixels == result.pixels,
            "bitmap and pixels resample alike");

    // A picture of one colour stays that colour.
    bool plain = true;
    for (size_t i = 4; i < source.pixels.size() && plain; i += 4)
        plain = std::memcmp(&source.pixels[i], &source.pixels[0], 3) == 0;
    if (!plain)
        return;
    for (size_t i = 0; i < result.pixels.size(); i += 4) {
        for (int channel = 0; channel < 3; ++channel)
            require(std::abs(result.pixels[i + channel] - source.pixels[channel]) <= 1,
                    "a picture of one colour resamples to that colour");
    }
}

void fuzzCodepage(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // back starts as "x", so the conversion must replace its output, not append to it.
    std::string back = "x";
    require(codepage::fromUtf8(codepage::toUtf8(text), back) && back == text,
            "every Windows-1252 text comes back from UTF-8");
    std::string ansi;
    // Any text that converts from UTF-8 must turn back into exactly that UTF-8.
    if (codepage::fromUtf8(text, ansi))
        require(ansi.size() <= size && codepage::toUtf8(ansi) == text,
                "UTF-8 taken is exactly the Windows-1252 text it gives");
}

void fuzzImportGift(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    ImportedQuiz quiz;
    const bool read = importGift(text, quiz);
    require(read == quiz.errors.empty(), "a file is refused exactly when it has errors");
    require(!read || !quiz.questions.empty(), "a file read holds a question");
    // Lines are counted as line feeds plus one, as in fuzzQuizToml.
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const auto onALine = [&](int line) { return line >= 0 && line <= lines; };
    for (const ImportedQuestion& question : quiz.questions) {
        require(question.line >= 1 && question.line <= lines, "a question starts on a line");
        require(!question.answers1.empty(), "a question has an accepted text");
        for (const std::string& answer : question.answers1)
            require(!answer.empty() && answer.find('\n') == std::string::npos,
                    "an accepted text is one line, not empty");
        require(question.text.find('\n') == std::string::npos, "a question's text is one line");
        require(question.answers2.empty(), "GIFT gives no second answer");
        // Written again as zorbe-tool export writes it, the question reads
        // back as it was: GIFT has no escape for "->" only.
        bool arrow = false;
        for (const std::string& answer : question.answers1)
            arrow = arrow || answer.find("->") != std::string::npos;
        // Questions with "->" in an answer are not written again, since that text has no escape.
        if (arrow)
            continue;
        ImportedQuiz again;
        require(importGift(giftQuestion(question.text, question.answers1), again) &&
                    again.questions.size() == 1 && again.warnings.empty() &&
                    again.questions[0].text == question.text &&
                    again.questions[0].answers1 == question.answers1,
                "a question written again reads back as it was");
    }
    for (const auto* findings : {&quiz.warnings, &quiz.errors}) {
        for (const ImportFinding& finding : *findings)
            require(onALine(finding.line) && !finding.text.empty(),
                    "a finding names a line of the file, or none");
    }
}

void fuzzPicturePrep(const uint8_t* data, size_t size) {
    constexpr size_t headerSize = 4;
    constexpr int64_t packerLimit = int64_t{1} << 28;
    if (size < headerSize)
        return;
    // data[0..2] give the background colour and data[3] a box side of 16 to 127; the picture file
    // starts at data[4].
    const BackgroundColour background{data[0], data[1], data[2]};
    const int box = 16 + data[3] % 112;
    const uint8_t* file = data + headerSize;
    const size_t fileSize = size - headerSize;
    int width = 0;
    int height = 0;
    if (pictureSize(file, fileSize, width, height)) {
        const int64_t pixels = int64_t{width} * height;
        // As in fuzzPictureFile, pictures above the fuzzer's limit are skipped only while the
        // packer's limit of 2^28 pixels still admits them.
        if (pixels > fuzzPicturePixelLimit && pixels <= packerLimit)
            return;
    }
    const auto documented = [](PrepareResult result) {
        return result == PrepareResult::Ok || result == PrepareResult::NotAPicture ||
               result == PrepareResult::Damaged || result == PrepareResult::Unsupported ||
               result == PrepareResult::TooLarge || result == PrepareResult::OutOfMemory ||
               result == PrepareResult::EncodingFailed;
    };
    require(documented(checkPicture(file, fileSize)), "a check gives a documented result");
    PreparedPicture picture;
    const PrepareResult result = preparePicture(file, fileSize, background, box, picture);
    require(documented(result), "a preparation gives a documented result");
    if (result != PrepareResult::Ok)
        return;
    // A prepared picture must be non-empty and fit the box on both sides.
    require(!picture.bytes.empty() && picture.width > 0 && picture.height > 0 &&
                picture.width <= box && picture.height <= box,
            "a prepared picture fits its box");

    // The player reads what was prepared, at the size prepared.
    CleanSlate slate;
    // The slate is only needed from here on, where the player's own readers decode what was
    // prepared.
    if (picture.format == PreparedFormat::Jpeg) {
        PixelImage image;
        require(decodePictureFile(picture.bytes.data(), picture.bytes.size(), image) &&
                    image.width == picture.width && image.height == picture.height,
                "a prepared JPEG reads at its size");
        return;
    }
    PngDecoder decoder;
    pngInit(decoder);
    require(pngLoadBytes(decoder, picture.bytes.data(), picture.bytes.size()) &&
                pngDecode(decoder) && decoder.width == static_cast<uint32_t>(picture.width) &&
                decoder.height == static_cast<uint32_t>(picture.height),
            "a prepared PNG reads at its size");
    ui::BitmapHandle bitmap = pngMakeBitmap(decoder);
    require(bitmap != nullptr, "a prepared PNG makes a bitmap");
    ui::deleteBitmap(bitmap);
    pngFree(decoder);
}
