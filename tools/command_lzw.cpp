// lzw-decode and lzw-encode: one content package stream to bytes and back.
#include "tools/tool.h"

#include "authoring/lzw_encoder.h"
#include "content/lzw.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Printed to stdout when help is asked for, and to stderr with exit code 2 when the argument count
// is wrong.
const char decodeHelp[] = "usage: zorbe-tool lzw-decode IN OUT\n"
                          "\n"
                          "Decodes the code stream in IN (as stored, not scrambled) and writes\n"
                          "the decoded bytes to OUT. A stream the player refuses exits with 1\n"
                          "and prints the decoder's result: -4 out of memory, -5 input too short\n"
                          "for the first code, -7 corrupt stream.\n";

const char encodeHelp[] =
    "usage: zorbe-tool lzw-encode [OPTIONS] IN OUT\n"
    "\n"
    "Encodes the bytes of IN into a code stream written to OUT.\n"
    "\n"
    "options:\n"
    "  --reset-at N       reset when the next entry would be N (260-4096, default 4096)\n"
    "  --widen-early N    widen as soon as a code plus N no longer fits (default 0)\n"
    "  --widen-before I   one extra widen code before data code I (from 0; I > 0);\n"
    "                     may be given several times\n"
    "  --no-limits        also write streams the player refuses (input above 120000\n"
    "                     bytes, stream above 32768 bytes)\n"
    "  --stats            print the counts of data, widen and reset codes\n";

// Accepts only a whole, non-empty decimal string: "12x" fails because end stops at 'x', an
// overflowing value fails through errno, and a leading '-' is refused so that "-1" is not wrapped
// by strtoull into a huge unsigned value.
bool parseNumber(const char* text, unsigned long long& value) {
    if (!text || !*text)
        return false;
    char* end = nullptr;
    // strtoull sets errno only on failure, so it is cleared first; otherwise a leftover value from
    // an earlier call would make a good number look bad.
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && *end == '\0' && text[0] != '-';
}

} // namespace

int commandLzwDecode(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(decodeHelp, stdout);
        return 0;
    }
    // argv holds only the operands here (argv[0] is IN, argv[1] is OUT), so exactly two are
    // required.
    if (argc != 2) {
        std::fputs(decodeHelp, stderr);
        return 2;
    }
    std::vector<unsigned char> input;
    if (!readWholeFile(argv[0], input))
        return 1;
    std::unique_ptr<uint8_t[]> output;
    size_t outputLength = 0;
    // On Ok, decode hands back a buffer in output and its length in outputLength. Any other result
    // is printed as its integer value, which is what the help text lists.
    DecodeResult result = decode(input.data(), input.size(), output, outputLength);
    if (result != DecodeResult::Ok) {
        std::fprintf(stderr, "decode failed: %d\n", static_cast<int>(result));
        return 1;
    }
    // The decoded buffer is copied into a vector because writeWholeFile takes one.
    std::vector<unsigned char> bytes(output.get(), output.get() + outputLength);
    return writeWholeFile(argv[1], bytes) ? 0 : 1;
}

int commandLzwEncode(int argc, char** argv) {
    if (wantsHelp(argc, argv)) {
        std::fputs(encodeHelp, stdout);
        return 0;
    }
    LzwEncodeOptions options;
    bool stats = false;
    std::vector<const char*> paths;
    // Options and the two paths may come in any order. An option that takes a value consumes the
    // following argument through the ++i below.
    for (int i = 0; i < argc; ++i) {
        std::string arg = argv[i];
        unsigned long long value = 0;
        bool takesValue = arg == "--reset-at" || arg == "--widen-early" || arg == "--widen-before";
        if (takesValue) {
            // Values above UINT32_MAX are refused before the narrowing casts below, so "--reset-at
            // 4294967296" fails here instead of becoming 0. The 260-4096 range from the help text
            // is not checked in this function.
            if (i + 1 >= argc || !parseNumber(argv[i + 1], value) || value > UINT32_MAX) {
                std::fprintf(stderr, "zorbe-tool: %s needs a number\n", arg.c_str());
                return 2;
            }
            ++i;
        }
        // For options that take no value, value stays 0 and is never read.
        if (arg == "--reset-at")
            options.resetAt = static_cast<uint32_t>(value);
        else if (arg == "--widen-early")
            options.widenEarlyBy = static_cast<uint32_t>(value);
        else if (arg == "--widen-before")
            options.widenBefore.push_back(static_cast<size_t>(value));
        else if (arg == "--no-limits")
            options.withinPlayerLimits = false;
        else if (arg == "--stats")
            stats = true;
        else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" has size 1, so it does not reach this branch and is kept as a path.
            std::fprintf(stderr, "zorbe-tool: unknown option %s\n\n", arg.c_str());
            std::fputs(encodeHelp, stderr);
            return 2;
        } else
            paths.push_back(argv[i]);
    }
    // A missing or third path, such as a stray operand, gets the usage text and exit code 2.
    if (paths.size() != 2) {
        std::fputs(encodeHelp, stderr);
        return 2;
    }
    std::vector<unsigned char> input;
    if (!readWholeFile(paths[0], input))
        return 1;
    LzwStream stream;
    LzwEncodeResult result = lzwEncode(input.data(), input.size(), options, stream);
    if (result != LzwEncodeResult::Ok) {
        std::fprintf(stderr, "encode failed: %d (%s)\n", static_cast<int>(result),
                     lzwEncodeResultText(result));
        return 1;
    }
    // The stream is written before the statistics are printed, so --stats prints nothing when the
    // write fails.
    if (!writeWholeFile(paths[1], stream.bytes))
        return 1;
    if (stats) {
        std::printf("%zu bytes in, %zu bytes out, %zu data codes, %zu widens, %zu resets\n",
                    input.size(), stream.bytes.size(), stream.dataCodes, stream.widens,
                    stream.resets);
    }
    return 0;
}
