// Result codes and hooks are stored, compared and reported by number: a
// test lists each code with its number written as a literal, and each code
// must have a text to report it by.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

template <typename Code> struct CodeNumber {
    Code code;
    long long number;
};

template <typename Code>
void expectCodeNumbers(std::initializer_list<CodeNumber<Code>> cases, const char* (*text)(Code)) {
    for (const CodeNumber<Code>& c : cases) {
        EXPECT_EQ(static_cast<long long>(c.code), c.number);
        EXPECT_STRNE(text(c.code), "") << c.number;
    }
}
