// GIFT question banks: not read yet.
#include "authoring/imported_quiz.h"

bool importGift(const std::string&, ImportedQuiz& quiz) {
    quiz.errors.push_back({0, "GIFT files cannot be imported yet"});
    return false;
}
