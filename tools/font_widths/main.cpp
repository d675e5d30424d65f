// Writes authoring/font_widths_table.cpp: the advance of every
// Windows-1252 character in each font of the Linux player's text labels,
// measured as the player measures them. The packer adds these up, which is
// only right while the font engine adds advances without kerning: every
// pair of characters is measured too, and a pair that is not the sum of
// its two stops the program.
// Usage: zorbe-font-widths OUTPUT (needs a display)
#include "authoring/font_widths.h"
#include "content/quiz_state.h"
#include "platform/codepage.h"
#include "platform/fltk/fltk_measure.h"
#include "shell/header_pane.h"
#include "shell/question_pane.h"

#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>

namespace {

struct Face {
    LabelFont font;
    const char* name;
    ui::FontHandle handle;
};

std::string utf8Of(int byte) {
    return codepage::toUtf8(std::string(1, static_cast<char>(byte)));
}

int widthOf(ui::FontHandle font, const std::string& utf8) {
    return fltkMeasure::textWidth(font, utf8.data(), utf8.size());
}

// Measures every face into the table's source text; false, with the
// reason told, when a face cannot be written as a table.
bool measureFaces(const Face (&faces)[labelFontCount], std::ostringstream& out) {
    out << "// Written by zorbe-font-widths (tools/font_widths/) from the fonts the\n"
           "// Linux player draws its labels with; run `make font-widths` when they\n"
           "// change.\n"
           "#include \"authoring/font_widths.h\"\n\n"
           "// clang-format off\n"
           "const FontWidths fontWidthsTable[labelFontCount] = {\n";
    for (const Face& face : faces) {
        int advances[256] = {};
        for (int byte = firstMeasuredByte; byte < 256; ++byte) {
            advances[byte] = widthOf(face.handle, utf8Of(byte));
            if (advances[byte] > 255) {
                std::fprintf(stderr, "zorbe-font-widths: %s: character %02X is %d px wide\n",
                             face.name, byte, advances[byte]);
                return false;
            }
        }
        for (int first = firstMeasuredByte; first < 256; ++first) {
            for (int second = firstMeasuredByte; second < 256; ++second) {
                int pair = widthOf(face.handle, utf8Of(first) + utf8Of(second));
                if (pair != advances[first] + advances[second]) {
                    std::fprintf(stderr,
                                 "zorbe-font-widths: %s: the pair %02X %02X is %d px wide, "
                                 "not %d + %d: the font engine kerns\n",
                                 face.name, first, second, pair, advances[first], advances[second]);
                    return false;
                }
            }
        }
        out << "    {LabelFont::" << face.name << ", " << fltkMeasure::lineHeight(face.handle)
            << ", {";
        for (int byte = firstMeasuredByte; byte < 256; ++byte) {
            if ((byte - firstMeasuredByte) % 16 == 0)
                out << "\n        ";
            out << advances[byte] << (byte < 255 ? "," : "");
        }
        out << "}},\n";
    }
    out << "};\n";
    return true;
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorbe-font-widths OUTPUT\n");
        return 2;
    }
    const Face faces[labelFontCount] = {
        {LabelFont::Gui, "Gui", ui::stockGuiFont()},
        {LabelFont::Link, "Link", ui::createFont(linkFontRecord())},
        {LabelFont::Answers, "Answers", ui::createFont(answerFontRecord())},
        {LabelFont::Title, "Title", ui::createFont(titleFontRecord())},
    };
    std::ostringstream out;
    const bool measured = measureFaces(faces, out);
    for (const Face& face : faces)
        if (face.handle != ui::stockGuiFont())
            ui::deleteFont(face.handle);
    if (!measured)
        return 1;

    std::ofstream file(argv[1], std::ios::binary);
    file << out.str();
    if (!file.flush()) {
        std::fprintf(stderr, "zorbe-font-widths: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
