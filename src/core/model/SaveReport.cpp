#include "core/model/SaveReport.h"

#include <cctype>

#include "core/base/FileIo.h"
#include "core/base/Text.h"

namespace quorvalen::model {

namespace {

// What could not be written: "the account file", "Work", "Play".
std::string unsavedFiles(const SaveProblem& problem)
{
    std::string what = problem.accountFile ? "the account file" : "";
    for (const std::string& group : problem.groups) {
        what += (what.empty() ? "\"" : ", \"") + displayText(group) + "\"";
    }
    return what;
}

} // namespace

std::string saveProblemText(const SaveProblem& problem)
{
    if (!problem.any()) {
        return {};
    }
    std::string text = fileErrorText(problem.error);
    if (!text.empty()) {
        text.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(text.front())));
    }
    const std::string what = unsavedFiles(problem);
    return what.empty() ? text + "." : text + "; not saved: " + what + ".";
}

std::string saveProblemLine(const SaveProblem& problem)
{
    if (!problem.any()) {
        return {};
    }
    const std::string what = unsavedFiles(problem);
    return "Not saved (" + fileErrorText(problem.error) + ")" + (what.empty() ? "" : ": " + what);
}

std::string saveFailedMessage(const SaveProblem& problem)
{
    return "The account could not be saved.  " + saveProblemText(problem);
}

} // namespace quorvalen::model
