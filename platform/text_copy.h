// Copying a text into a fixed buffer, as every field of the quiz and every
// text read from a control is copied: cut to what the buffer holds, and
// always terminated.
#pragma once

#include <cstring>

// Copies text (a null text reads as empty) into buffer of capacity bytes:
// at most capacity - 1 characters and a terminating zero. Returns the
// length copied; a buffer of no bytes receives nothing.
inline int copyText(const char* text, char* buffer, int capacity) {
    if (capacity <= 0)
        return 0;
    size_t length = text != nullptr ? std::strlen(text) : 0;
    if (length > static_cast<size_t>(capacity - 1))
        length = static_cast<size_t>(capacity - 1);
    if (length > 0)
        std::memcpy(buffer, text, length);
    buffer[length] = '\0';
    return static_cast<int>(length);
}
