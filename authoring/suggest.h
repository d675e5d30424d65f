// Near misses: the known name an author most likely meant when a key or a
// value is not one of those the quiz format knows.
#pragma once

#include <string>
#include <vector>

// The name of names closest to word when it is close enough to be a slip
// of the keyboard (at most two edits, and fewer than half the name's
// letters), the first of the closest on a tie; empty when none is.
std::string closestName(const std::string& word, const std::vector<std::string>& names);
