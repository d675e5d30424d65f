// Quiz sources as the TOML parser can take them safely.
//
// The TOML library of the build machines (toml++ 3.3) classifies some
// non-ASCII characters as whitespace or not through a table with holes,
// and reaching a hole is undefined behaviour. It asks wherever it reads
// outside strings (keys, bare values, and whatever a broken file puts
// there) and after backslashes in multi-line strings, so an accented letter
// in any of those places triggers it. The parser is therefore given only
// ASCII: non-ASCII characters in strings are written as the escapes \uXXXX
// or \UXXXXXXXX, which stand for the same text (literal strings, which have
// no escapes, become basic strings of the same text), those of comments
// become '?', and those anywhere else, and bytes that are not UTF-8, are
// refused here with their line, as TOML refuses them anyway.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

// A character refused: the line it is on and what is wrong with it.
struct UnsafeCharacter {
    int line = 0;
    std::string description;
};

// Writes into safe the text of the quiz file, ASCII only; false, with the
// character refused in unsafe, when it holds one TOML takes nowhere.
bool escapeForParser(const std::string& text, std::string& safe, UnsafeCharacter& unsafe);

// The length of the UTF-8 sequence at text[i], and its code point in
// codePoint; 0 when the bytes there are not one (overlong forms and
// surrogates are not).
size_t utf8Sequence(const std::string& text, size_t i, uint32_t& codePoint);
