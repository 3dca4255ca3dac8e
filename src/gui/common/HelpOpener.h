#pragma once

#include <functional>

#include "gui/common/HelpTopics.h"

namespace quorvalen::gui {

// Opens the help page at a topic. Dialogs show their Help button only when they have one.
using HelpOpener = std::function<void(help::Topic topic)>;

} // namespace quorvalen::gui
