// Programs without resources of the platform's own: everything they carry
// is in the table, read from their archive at start-up.
#include "platform/resources_internal.h"

ResourceBytes resourcesPart::programResource(const char*, int) {
    return {};
}

bool resourcesPart::programHasResource(const char*, int) {
    return false;
}
