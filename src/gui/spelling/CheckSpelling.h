#pragma once

#include <functional>

#include <QString>

#include "gui/spelling/TextTarget.h"

class QWidget;

namespace quorvalen::spell {
class SpellChecker;
}

namespace quorvalen::gui {

class CSpellingDlg;

// Messages of the check, shown over its owner.
using SpellingInform = std::function<void(QWidget* owner, const QString& text)>;
// Shows the dialog until the check ends; exec() unless a test drives it.
using SpellingDialogRunner = std::function<void(CSpellingDlg& dialog)>;

inline constexpr auto SpellCheckerUnavailable = "The spell checker is not available";
inline constexpr auto SpellCheckComplete = "The spelling check is complete.";

// Checks the selection, or the whole text when nothing is selected, asking about each misspelt
// word in the dialog; then restores the selection (stretched or shrunk by the changes made in it)
// and says that the check is complete, also after Cancel.
void checkSpelling(const TextTarget& target,
                   spell::SpellChecker& checker,
                   QWidget* owner,
                   const SpellingInform& inform,
                   const SpellingDialogRunner& runDialog = {});

} // namespace quorvalen::gui
