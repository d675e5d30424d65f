// Texts that an exporting program wrote as HTML, read back as the plain
// text a reader of the page saw.
#pragma once

#include <string>

// The text of an HTML fragment in UTF-8: tags removed (a line break or a
// paragraph's end become a space), character references decoded (named
// ones of a small table of the Latin letters and punctuation of European
// languages; numeric ones of any character but NUL and the surrogates), a
// non-breaking space a space, and every run of blanks one space, none at
// either end. What is no tag or reference (a lone '<', an unknown name) is
// kept as written.
std::string htmlToText(const std::string& html);

// text with every run of blanks (spaces, tabs, line breaks) made one space,
// and none at either end: a text as a page shows it.
std::string collapseBlanks(const std::string& text);
