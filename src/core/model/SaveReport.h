#pragma once

#include <string>

#include "core/model/ToDoAccount.h"

// What the shells tell the user about a save that did not write everything.
namespace quorvalen::model {

// The reason and what it kept from the disk, as one sentence: "The disk is full; not saved:
// "Work", "Play"." Empty when nothing failed.
[[nodiscard]] std::string saveProblemText(const SaveProblem& problem);
// The same for a status line: "Not saved (the disk is full): "Work", "Play"".
[[nodiscard]] std::string saveProblemLine(const SaveProblem& problem);
// "The account could not be saved." with the reason.
[[nodiscard]] std::string saveFailedMessage(const SaveProblem& problem);

} // namespace quorvalen::model
