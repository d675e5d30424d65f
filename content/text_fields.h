// Sizes of the quiz's text fields and of the answer fields, shared by the
// quiz state, the grading, the progress file and the packer. Sizes count
// the terminating zero; lengths do not.
#pragma once

constexpr int textCapacity = 260; // titles, answers, questions, comments, codes
constexpr int textMaxLength = textCapacity - 1;
constexpr int linkTextCapacity = 25;   // the header's link
constexpr int footerTextCapacity = 43; // the main window's footer

// An answer field takes this many characters; a longer progress line or
// typed text is cut there.
constexpr int answerFieldLimit = 55;
