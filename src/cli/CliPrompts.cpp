/*
 * Writes account messages to the error stream and counts them, ignoring the icon.
 */
#include "cli/CliPrompts.h"

namespace quorvalen::cli {

void CliPrompts::inform(const std::string& message, model::MessageIcon /*icon*/)
{
    m_err << message << '\n';
    ++m_messages;
}

} // namespace quorvalen::cli
