#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>

#include <QStringList>

#include "cli/Commands.h"

namespace quorvalen::cli {

// The options a command accepts, as bits.
enum OptionBit : unsigned
{
    TitleOption = 1U << 0U,
    MessageOption = 1U << 1U,
    DueOption = 1U << 2U,
    PriorityOption = 1U << 3U,
    RemoveReminderOption = 1U << 4U,
    UntilOption = 1U << 5U,
    TextOption = 1U << 6U,
    DueFromOption = 1U << 7U,
    DueToOption = 1U << 8U,
    CreatedFromOption = 1U << 9U,
    CreatedToOption = 1U << 10U,
    DoneFilterOption = 1U << 11U,
    NotDoneFilterOption = 1U << 12U,
    NoDueFilterOption = 1U << 13U,
    ReminderFilterOption = 1U << 14U,
    JsonOption = 1U << 15U,
    WaitOption = 1U << 16U,
    PdfOption = 1U << 17U,
    FieldsOption = 1U << 18U,
    SortOption = 1U << 19U,
    ServerOption = 1U << 20U,
    UserOption = 1U << 21U,
    PasswordStdinOption = 1U << 22U,
    CollectionOption = 1U << 23U,
};

// One command: the words that name it, its arguments and options, and the function that runs it.
struct CommandSpec
{
    std::string_view words;     // "group add"
    std::string_view arguments; // "ACCOUNT NAME [GROUP]", for the usage line
    std::size_t minArgs;
    std::size_t maxArgs;
    unsigned options;
    ExitCode (*run)(Invocation&);
    std::string_view summary;
};

[[nodiscard]] std::span<const CommandSpec> commandTable();

// The command named by the first positional arguments (two words before one); wordCount tells
// how many arguments named it.
[[nodiscard]] const CommandSpec* findCommand(const QStringList& positional, qsizetype& wordCount);
// Whether the word starts commands of two words ("group", "account").
[[nodiscard]] bool isCommandGroup(const QString& word);

} // namespace quorvalen::cli
