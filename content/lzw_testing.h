// The decoder's hook for the tests of memory running out, not for the
// player: lzwFailAllocationForTesting makes one allocation fail in every
// following decode, until called again with LzwAllocation::None. The
// allocations of one call are numbered in the order they are made.
#pragma once

enum class LzwAllocation : int {
    None = 0,
    Input = 1,
    Scratch = 2,
    Dictionary = 3,
    PreviousString = 4,
    Output = 5,
    // The dictionary entries: lzwEntryAllocation(k) is the k-th entry made
    // by the call, counting from 0.
    FirstEntry = 6,
};

constexpr LzwAllocation lzwEntryAllocation(int entry) {
    return static_cast<LzwAllocation>(static_cast<int>(LzwAllocation::FirstEntry) + entry);
}

// For test messages; every entry allocation shares one text.
inline const char* lzwAllocationText(LzwAllocation which) {
    switch (which) {
    case LzwAllocation::None: return "no allocation";
    case LzwAllocation::Input: return "input buffer";
    case LzwAllocation::Scratch: return "scratch string";
    case LzwAllocation::Dictionary: return "dictionary";
    case LzwAllocation::PreviousString: return "previous string";
    case LzwAllocation::Output: return "output buffer";
    case LzwAllocation::FirstEntry: break;
    }
    return "dictionary entry";
}

void lzwFailAllocationForTesting(LzwAllocation which);
