// Reading the binary formats out of bytes held in memory. Every bounds check
// of those reads is here: a field is read at an offset, or in order from a
// position, and never from outside the bytes.
#pragma once

#include <cstddef>
#include <cstdint>

struct ByteReader {
    const uint8_t* data = nullptr;
    size_t size = 0;
    size_t position = 0; // where the sequential reads are
};

// Whether count bytes from offset lie within size bytes. Compared as a
// difference, so that no offset or count near SIZE_MAX can wrap round.
inline bool fits(size_t size, size_t offset, size_t count) {
    return offset <= size && count <= size - offset;
}

inline bool fits(const ByteReader& reader, size_t offset, size_t count) {
    return fits(reader.size, offset, count);
}

// Reads at an offset, whatever the position. Bytes past the end read as 0,
// as they do in the picture loader's own reads; a caller that must refuse a
// field cut short asks fits first.

inline uint8_t byteAt(const ByteReader& reader, size_t offset) {
    return offset < reader.size ? reader.data[offset] : 0;
}

enum class ByteOrder { Little, Big };

// count bytes (1 to 8) from offset as one number.
inline uint64_t numberAt(const ByteReader& reader, size_t offset, int count, ByteOrder order) {
    const size_t available = offset < reader.size ? reader.size - offset : 0;
    uint64_t value = 0;
    for (int i = 0; i < count; ++i) {
        const size_t index = static_cast<size_t>(order == ByteOrder::Big ? i : count - 1 - i);
        value = value << 8 | (index < available ? reader.data[offset + index] : 0);
    }
    return value;
}

inline uint16_t little16(const ByteReader& reader, size_t offset) {
    return static_cast<uint16_t>(numberAt(reader, offset, 2, ByteOrder::Little));
}

inline uint32_t little32(const ByteReader& reader, size_t offset) {
    return static_cast<uint32_t>(numberAt(reader, offset, 4, ByteOrder::Little));
}

inline uint64_t little64(const ByteReader& reader, size_t offset) {
    return numberAt(reader, offset, 8, ByteOrder::Little);
}

inline uint16_t big16(const ByteReader& reader, size_t offset) {
    return static_cast<uint16_t>(numberAt(reader, offset, 2, ByteOrder::Big));
}

inline uint32_t big32(const ByteReader& reader, size_t offset) {
    return static_cast<uint32_t>(numberAt(reader, offset, 4, ByteOrder::Big));
}

inline uint64_t big64(const ByteReader& reader, size_t offset) {
    return numberAt(reader, offset, 8, ByteOrder::Big);
}

// Reads in order from the position.

inline size_t remaining(const ByteReader& reader) {
    return reader.position < reader.size ? reader.size - reader.position : 0;
}

// False at the end, the position then unchanged.
inline bool readByte(ByteReader& reader, uint8_t& value) {
    if (reader.position >= reader.size)
        return false;
    value = reader.data[reader.position++];
    return true;
}

// False when fewer than count bytes remain, the position then unchanged.
inline bool skip(ByteReader& reader, size_t count) {
    if (count > remaining(reader))
        return false;
    reader.position += count;
    return true;
}
