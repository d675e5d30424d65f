#include "authoring/suggest.h"

#include "answers/text_match.h"

std::string closestName(const std::string& word, const std::vector<std::string>& names) {
    // Two edits cover a swapped pair of letters ("anwser1") and a doubled or
    // dropped one; a short name two edits away is as near to many others.
    constexpr int mostEdits = 2;
    std::string best;
    int bestDistance = mostEdits + 1;
    for (const std::string& name : names) {
        const int distance = editDistance(word.c_str(), name.c_str());
        if (distance < bestDistance && 2 * distance < static_cast<int>(name.size())) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}
