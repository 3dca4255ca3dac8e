/*
 * Walks one or more records field by field, so a test can treat all their fields alike without
 * spelling them out. One template turns a record into a tuple of references and another gives the
 * matching names; the walker pairs the two by position and calls itself for the records nested
 * inside. The two lists must keep the same order, of which the compiler checks only the length.
 */
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include "core/model/ToDoItem.h"

namespace quorvalen::test {

// The fields of an item and of the records inside it, by name, for tests that must reach every
// field: the structured bindings below stop compiling when a record gains or loses a field, and
// the new field then needs its name here and a value in ItemBuilder::everyField().
template <typename Record>
auto fieldsOf(Record& r)
{
    using Plain = std::remove_const_t<Record>;
    if constexpr (std::is_same_v<Plain, model::CToDoItem>) {
        // The bindings match by position and their names are local. std::tie keeps references into
        // r, so the tuple must not outlive the record.
        auto& [id, created, priority, title, message, quick, shown, rect, back, text, font, done, remind, top] = r;
        return std::tie(id, created, priority, title, message, quick, shown, rect, back, text, font, done, remind, top);
    } else if constexpr (std::is_same_v<Plain, model::CReminderSpec>) {
        auto& [message, sound, email, note, enabled, due, lead, repeat] = r;
        return std::tie(message, sound, email, note, enabled, due, lead, repeat);
    } else if constexpr (std::is_same_v<Plain, LogFont>) {
        auto& [height, width, esc, orient, weight, italic, under, strike, chars, out, clip, quality, pitch, face] = r;
        return std::tie(
            height, width, esc, orient, weight, italic, under, strike, chars, out, clip, quality, pitch, face);
    } else {
        // Any other type stops here at compile time instead of being unpacked as a rectangle.
        static_assert(std::is_same_v<Plain, Rect>);
        auto& [left, top, right, bottom] = r;
        return std::tie(left, top, right, bottom);
    }
}

// Each name stands at the index its field has in fieldsOf(). Swapping two of them still compiles,
// but a visitor would then get the wrong name for a field.
template <typename Plain>
constexpr auto fieldNames()
{
    using Names = std::string_view;
    if constexpr (std::is_same_v<Plain, model::CToDoItem>) {
        return std::array<Names, 14>{"id",
                                     "created",
                                     "priority",
                                     "title",
                                     "message",
                                     "inQuickList",
                                     "noteShown",
                                     "noteRect",
                                     "backgroundColour",
                                     "textColour",
                                     "noteFont",
                                     "done",
                                     "reminder",
                                     "alwaysOnTop"};
    } else if constexpr (std::is_same_v<Plain, model::CReminderSpec>) {
        return std::array<Names, 8>{
            "displayMessage", "playSound", "email", "showNote", "enabled", "dueTime", "lead", "repeat"};
    } else if constexpr (std::is_same_v<Plain, LogFont>) {
        return std::array<Names, 14>{"height",
                                     "width",
                                     "escapement",
                                     "orientation",
                                     "weight",
                                     "italic",
                                     "underline",
                                     "strikeOut",
                                     "charSet",
                                     "outPrecision",
                                     "clipPrecision",
                                     "quality",
                                     "pitchAndFamily",
                                     "faceName"};
    } else {
        return std::array<Names, 4>{"left", "top", "right", "bottom"};
    }
}

// Decides whether the walk goes into a field or hands it over whole. A new nested record type
// needs an entry here as well as a branch in both templates above.
template <typename Field>
constexpr bool isFieldRecord =
    std::is_same_v<Field, model::CReminderSpec> || std::is_same_v<Field, LogFont> || std::is_same_v<Field, Rect>;

// Calls visit(name, field...) for each plain field of the records, in declaration order, going
// into the records inside ("reminder.lead", "noteFont.height"). Given several records of one
// type, it hands over the same field of each, side by side.
template <typename Visit, typename Record, typename... More>
void forEachFieldUnder(const std::string& prefix, const Visit& visit, Record& record, More&... more)
{
    using Plain = std::remove_const_t<Record>;
    constexpr auto names = fieldNames<Plain>();
    // The outer tuple is const, but the inner ones hold references, so a visitor can still write
    // to the fields of non-const records.
    const auto all = std::make_tuple(fieldsOf(record), fieldsOf(more)...);
    static_assert(std::tuple_size_v<decltype(fieldsOf(record))> == names.size());
    // The index comes in as a type, because std::get needs it as a compile-time constant.
    const auto one = [&]<std::size_t I>(std::integral_constant<std::size_t, I>) {
        const std::string name = prefix + std::string(names[I]);
        std::apply(
            [&](auto&... fields) {
                using Field = std::remove_cvref_t<decltype(std::get<I>(std::get<0>(all)))>;
                if constexpr (isFieldRecord<Field>) {
                    // For index 12 of an item the name is "reminder", so the nested call gets the
                    // prefix "reminder." and its index 6 becomes "reminder.lead".
                    forEachFieldUnder(name + ".", visit, std::get<I>(fields)...);
                } else {
                    // The view points into the local name, so a visitor that keeps it must copy
                    // the text.
                    visit(std::string_view(name), std::get<I>(fields)...);
                }
            },
            all);
    };
    // The comma fold runs from left to right, which gives the visits their declaration order.
    [&]<std::size_t... I>(std::index_sequence<I...>)
    {
        (one(std::integral_constant<std::size_t, I>{}), ...);
    }
    (std::make_index_sequence<names.size()>{});
}

template <typename Visit, typename Record, typename... More>
void forEachField(const Visit& visit, Record& record, More&... more)
{
    forEachFieldUnder(std::string(), visit, record, more...);
}

} // namespace quorvalen::test
