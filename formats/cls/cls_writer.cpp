/*
 * Builds the fixed text that opens a CLS file, from the information section down to the heading
 * that the classified entries follow.
 */
#include "formats/cls/cls_writer.h"

#include "infotable/format.h"

namespace tessel::cls {

std::string headerText(const std::vector<std::string>& arguments, const std::string& date) {
    std::string text = "[FILEINFO]\nTessel Classifier module version " + buildDate() + "\nDate: " + date + "Input: ";
    for (const std::string& argument : arguments) {
        text += argument;
        text += ' ';
    }
    text += "\n\n[CLASSIFICATION]\n";
    return text;
}

}  // namespace tessel::cls
