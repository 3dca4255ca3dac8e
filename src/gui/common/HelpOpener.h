#pragma once

#include <functional>

namespace quorvalen::gui {

// Opens the help page of a topic number. Dialogs show their Help button only when they have one.
using HelpOpener = std::function<void(int topic)>;

} // namespace quorvalen::gui
