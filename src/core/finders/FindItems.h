#pragma once

#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "core/base/Types.h"
#include "core/finders/DueItems.h"

namespace quorvalen::model {
class CToDoAccount;
class CToDoGroup;
} // namespace quorvalen::model

namespace quorvalen::finders {

// Which text a text search looks at.
enum class TextField
{
    Message,  // contains the text, letter case counting
    Title,    // is the whole text, letter case ignored
    AnyField, // either, each item once: per group the message matches first
};

struct TextSearch
{
    std::string text;
    TextField field = TextField::AnyField;
};

// Which time a date search compares.
enum class DateField
{
    DueBy,   // only items that have a due time
    Created, // every item
};

// Both bounds are inclusive; an absent bound is no limit on that side.
struct DateSearch
{
    DateField field = DateField::DueBy;
    std::optional<Time> earliest;
    std::optional<Time> latest;
};

// The fixed conditions; each takes items whatever their due time, except where it names it.
enum class SpecialCondition
{
    Done,
    NotDone,
    NoDueDate,
    HasReminder,
};

using FindCriteria = std::variant<TextSearch, DateSearch, SpecialCondition>;

// The items of the account meeting the criteria, each copied with its group's name, groups in
// account order and items in group order.
std::vector<FoundItem> findItems(const model::CToDoAccount& account, const FindCriteria& criteria);
// The same over groups read some other way, in the order given.
std::vector<FoundItem> findItems(std::span<const model::CToDoGroup* const> groups, const FindCriteria& criteria);

} // namespace quorvalen::finders
