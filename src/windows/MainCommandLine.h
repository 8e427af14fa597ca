#pragma once
// The main list's command-line switch "/CR": open on Current Reminders.

#include <string>
#include <vector>

namespace quillora {

// Splits the process's arguments into the program's parameters. Each
// argument already stands apart (the shell split the line at blanks and
// dropped its quotes); inside one, a comma separates parameters, a "/" begins
// a new one, and double quotes left in it group text (the quotes dropped).
std::vector<std::string> SplitParameters(const std::vector<std::string>& arguments);

// Whether a parameter begins with "/CR", letters in either case.
bool OpensOnCurrentReminders(const std::vector<std::string>& arguments);

}  // namespace quillora
