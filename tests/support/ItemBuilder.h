#pragma once

#include <cstdint>
#include <string>

#include "core/model/ToDoItem.h"

namespace quorvalen::test {

// Builds items for tests in one readable expression: ItemBuilder().title("a").due(5).build().
// Setters after everyField() change one field of the full item.
class ItemBuilder
{
public:
    // Every field away from its default, each with a value no other field has, so that a round trip
    // that drops or swaps a field fails its comparison. A field added to the item needs a value
    // here; the field list of ItemFields.h stops compiling until it is named there too.
    ItemBuilder& everyField()
    {
        return set([](model::CToDoItem& i) {
            i.id = 7;
            i.created = 4'000'000'000; // after 2038
            i.priority = static_cast<std::int32_t>(model::Priority::High);
            i.title = "Zahnärztin, Mittwoch; 9 Uhr";
            i.message = "erst anrufen\r\ndann gehen";
            i.inQuickList = true;
            i.noteShown = true;
            i.noteRect = {-50, 20, 300, 2'000'000};
            i.backgroundColour = 0x00A0F0C0;
            i.textColour = 0x00302010;
            i.noteFont.height = -16;
            i.noteFont.width = 6;
            i.noteFont.escapement = 450;
            i.noteFont.orientation = 900;
            i.noteFont.weight = 700;
            i.noteFont.italic = 1;
            i.noteFont.underline = 2;
            i.noteFont.strikeOut = 3;
            i.noteFont.charSet = 238;
            i.noteFont.outPrecision = 4;
            i.noteFont.clipPrecision = 5;
            i.noteFont.quality = 8;
            i.noteFont.pitchAndFamily = 34;
            i.noteFont.setFace("DejaVu Serif");
            i.done = true;
            i.reminder.displayMessage = false;
            i.reminder.playSound = false;
            i.reminder.email = true;
            i.reminder.showNote = true;
            i.reminder.enabled = true;
            i.reminder.dueTime = 4'100'000'000;
            i.reminder.lead = 900;
            i.reminder.repeat = static_cast<std::int32_t>(model::RepeatKind::Week);
            i.alwaysOnTop = true;
        });
    }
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
