// The resources of the Windows program file itself.
#include "platform/resources_internal.h"

#include <windows.h>

namespace {

// A type written "#number" is the numeric type of that number, as the
// platform reads type names; any other text is a type name.
LPCSTR platformTypeName(const char* type) {
    if (type[0] != '#' || type[1] == '\0')
        return type;
    unsigned value = 0;
    for (const char* digit = type + 1; *digit != '\0'; ++digit) {
        if (*digit < '0' || *digit > '9' || value > 0xFFFF)
            return type;
        value = value * 10 + static_cast<unsigned>(*digit - '0');
    }
    return value <= 0xFFFF ? MAKEINTRESOURCEA(value) : type;
}

} // namespace

// Loaded resources are part of the mapped program image and stay valid as
// long as the program runs.
ResourceBytes resourcesPart::programResource(const char* type, int id) {
    if (id <= 0 || id > 0xFFFF)
        return {};
    HMODULE program = GetModuleHandleA(nullptr);
    HRSRC found = FindResourceA(program, MAKEINTRESOURCEA(id), platformTypeName(type));
    if (found == nullptr)
        return {};
    DWORD size = SizeofResource(program, found);
    HGLOBAL loaded = LoadResource(program, found);
    const void* data = loaded != nullptr ? LockResource(loaded) : nullptr;
    if (data == nullptr || size == 0)
        return {};
    return {static_cast<const uint8_t*>(data), size};
}

bool resourcesPart::programHasResource(const char* type, int id) {
    return id > 0 && id <= 0xFFFF &&
           FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(id), platformTypeName(type)) !=
               nullptr;
}
