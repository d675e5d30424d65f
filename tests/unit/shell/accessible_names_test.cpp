// The names and roles a screen reader gives the question pane's controls.
#include "answers/answer_field.h"
#include "resources/identifiers.h"
#include "shell_fixture.h"

#include <string>

namespace {

class AccessibleNamesTest : public ShellTest {
protected:
    // The role and name control was given; "(none)" when it has none.
    std::string named(int id, ui::AccessibleRole expectedRole) const {
        // Looks the id up with the fixture's control() and names that window.
        return named(control(id), expectedRole);
    }
    std::string named(ui::WindowHandle window, ui::AccessibleRole expectedRole) const {
        ui::AccessibleRole role = ui::AccessibleRole::TextField;
        std::string name;
        // False means the control has no accessible name; "(none)" is what the audio media window
        // expects.
        if (!memory::accessibleNameOf(window, role, name))
            return "(none)";
        // A control that reports another role keeps its name but gains a prefix, so a role
        // mismatch fails the string comparison with the name still visible.
        return role == expectedRole ? name : "(another role) " + name;
    }
};

TEST_F(AccessibleNamesTest, FieldsLabelsPicturesAndClipButtonsSayWhatTheyAre) {
    using ui::AccessibleRole;
    // "\xC9" and "couter" are separate literals because a hex escape runs on through the hex
    // digits after it, and 'c' is one.
    const struct {
        const char* quiz;
        QuizMode mode;
        int answers;
        int id;
        AccessibleRole role;
        const char* name;
    } cases[] = {
        {"list", QuizMode::List, 1, answerEditOf(1, 2, 1), AccessibleRole::TextField,
         "Question 2 : question 2"},
        {"list", QuizMode::List, 1, resultLabelId(answerEditOf(1, 2, 1)), AccessibleRole::Status,
         "R\xE9sultat, Question 2 : question 2"},
        {"one answer", QuizMode::Pictures, 1, answerEditOf(1, 3, 1), AccessibleRole::TextField,
         "Question 3, r\xE9ponse 1"},
        {"two answers", QuizMode::Pictures, 2, answerEditOf(2, 3, 2), AccessibleRole::TextField,
         "Question 3, r\xE9ponse 2: Ville"},
        {"two answers", QuizMode::Pictures, 2, resultLabelId(answerEditOf(2, 1, 1)),
         AccessibleRole::Status, "R\xE9sultat, Question 1, r\xE9ponse 1: Pays"},
        {"pictures", QuizMode::Pictures, 1, mediaWindowId(2), AccessibleRole::Image,
         "Image de la question 2"},
        {"audio", QuizMode::Audio, 1, playButtonId(3), AccessibleRole::Button,
         "\xC9"
         "couter la question 3"},
        {"audio", QuizMode::Audio, 1, stopButtonId(3), AccessibleRole::Button, "Arr\xEAter"},
        {"audio", QuizMode::Audio, 1, mediaWindowId(3), AccessibleRole::Image, "(none)"},
        {"video", QuizMode::Video, 1, playButtonId(1), AccessibleRole::Button,
         "\xC9"
         "couter la question 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.quiz) + ", control " + std::to_string(c.id));
        // A three-question quiz in the case's mode with its number of answers; each case starts a
        // player of its own.
        start(quizOf(c.mode, 3, c.answers));
        EXPECT_EQ(named(c.id, c.role), c.name);
        // Shutting down and resetting the in-memory backend between cases keeps one quiz's windows
        // out of the next.
        shutDownPlayer(player);
        memory::reset();
    }
}

TEST_F(AccessibleNamesTest, TheScoreAndTheCodeAreNamedInEveryMode) {
    for (QuizMode mode : {QuizMode::List, QuizMode::Pictures, QuizMode::Audio}) {
        SCOPED_TRACE(static_cast<int>(mode));
        start(quizOf(mode, 3, 1));
        // The score reads as a status and the code edit as a text field, each under a fixed name
        // in every mode tried.
        EXPECT_EQ(named(ui::findControl(header(), headerScoreId), ui::AccessibleRole::Status),
                  "Score");
        EXPECT_EQ(named(ui::findControl(header(), headerCodeId), ui::AccessibleRole::TextField),
                  "Code");
        shutDownPlayer(player);
        memory::reset();
    }
}

} // namespace
