/*
 * Keeps one item and changes it in place: each setter passes a small lambda to the private set(),
 * which applies it at once and returns the builder for the next call. Fields that no setter
 * touches keep the values a new CToDoItem starts with, and a repeated setter overwrites the
 * earlier value.
 */
#pragma once

#include <cstdint>
#include <string>

#include "core/model/ToDoItem.h"

namespace quorvalen::test {

// Builds items for tests in one readable expression: ItemBuilder().title("a").due(5).build().
class ItemBuilder
{
public:
    ItemBuilder& id(std::uint32_t value)
    {
        return set([&](model::CToDoItem& i) { i.id = value; });
    }
    ItemBuilder& created(Time value)
    {
        return set([&](model::CToDoItem& i) { i.created = value; });
    }
    ItemBuilder& title(std::string value)
    {
        // Capturing by reference works because set() runs the lambda before this method returns,
        // while value still exists.
        return set([&](model::CToDoItem& i) { i.title = std::move(value); });
    }
    ItemBuilder& message(std::string value)
    {
        return set([&](model::CToDoItem& i) { i.message = std::move(value); });
    }
    ItemBuilder& priority(std::int32_t value)
    {
        return set([&](model::CToDoItem& i) { i.priority = value; });
    }
    ItemBuilder& due(Time value)
    {
        // Sets the time alone; reminder.enabled changes only through reminder().
        return set([&](model::CToDoItem& i) { i.reminder.dueTime = value; });
    }
    ItemBuilder& done(bool value = true)
    {
        return set([&](model::CToDoItem& i) { i.done = value; });
    }
    ItemBuilder& reminder(bool enabled = true)
    {
        return set([&](model::CToDoItem& i) { i.reminder.enabled = enabled; });
    }
    ItemBuilder& noteShown(bool value = true)
    {
        return set([&](model::CToDoItem& i) { i.noteShown = value; });
    }
    ItemBuilder& noteRect(const Rect& value)
    {
        return set([&](model::CToDoItem& i) { i.noteRect = value; });
    }
    ItemBuilder& quickList(bool value = true)
    {
        return set([&](model::CToDoItem& i) { i.inQuickList = value; });
    }
    ItemBuilder& alwaysOnTop(bool value = true)
    {
        return set([&](model::CToDoItem& i) { i.alwaysOnTop = value; });
    }

    // Returns a copy, so the builder can be changed and built again without touching earlier
    // items.
    [[nodiscard]] model::CToDoItem build() const { return m_item; }
    operator model::CToDoItem() const { return m_item; } // NOLINT: builders read best without build()

private:
    template <typename Change>
    ItemBuilder& set(Change change)
    {
        change(m_item);
        return *this;
    }

    model::CToDoItem m_item;
};

} // namespace quorvalen::test
