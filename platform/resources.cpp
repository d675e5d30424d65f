#include "platform/resources.h"

#include "platform/resources_internal.h"

#include <cstring>
#include <map>
#include <string>
#include <utility>

namespace {

using ResourceKey = std::pair<std::string, int>;

std::map<ResourceKey, std::vector<uint8_t>>& resourceTable() {
    static std::map<ResourceKey, std::vector<uint8_t>> table;
    return table;
}

} // namespace

// Installed resources come first: tests and the tool put theirs in the
// table, and on Windows the program's own file holds the rest.
ResourceBytes findResource(const char* type, int id) {
    auto& table = resourceTable();
    auto found = table.find({type, id});
    if (found != table.end()) {
        if (found->second.empty())
            return {};
        return {found->second.data(), found->second.size()};
    }
    return resourcesPart::programResource(type, id);
}

bool resourceExists(const char* type, int id) {
    if (resourceTable().count({type, id}) != 0)
        return true;
    return resourcesPart::programHasResource(type, id);
}

void releaseResource(ResourceBytes) {}

void installResource(const char* type, int id, std::vector<uint8_t> bytes) {
    resourceTable()[{type, id}] = std::move(bytes);
}

void clearResources() {
    resourceTable().clear();
}
