/*
 * Files an item that arrived from another computer in the open account. addReceivedItem settles on
 * a group first, then passes the item through receivedItemMadeSafe, which judges the colours with
 * contrastRatio, and only then adds it inside one edit scope. When no group is found it returns
 * before the account is touched.
 */
#include "core/net/ReceivedItems.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/model/ToDoAccount.h"
#include "core/model/ToDoGroup.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::net {

namespace {

double relativeLuminance(Colour colour)
{
    // Undoes the sRGB curve so that the weighted sum below adds linear light: 0 gives 0.0 and 255
    // gives 1.0. The lowest byte of a Colour is weighted as red.
    const auto channel = [](unsigned value) {
        const double c = value / 255.0;
        return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour & 0xFFU) + 0.7152 * channel((colour >> 8U) & 0xFFU)
           + 0.0722 * channel((colour >> 16U) & 0xFFU);
}

} // namespace

double contrastRatio(Colour background, Colour text)
{
    const double a = relativeLuminance(background);
    const double b = relativeLuminance(text);
    // The lighter colour goes on top, so swapping the arguments changes nothing; the 0.05 keeps
    // black from dividing by zero.
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

model::CToDoItem receivedItemMadeSafe(model::CToDoItem item, const settings::NoteColours& defaults)
{
    item.reminder.email = false;
    if (contrastRatio(item.backgroundColour, item.textColour) < LeastReadableContrast) {
        item.backgroundColour = defaults.background;
        item.textColour = defaults.text;
    }
    return item;
}

std::optional<model::ItemRef> addReceivedItem(model::CToDoAccount& account,
                                              const settings::CAppSettings& settings,
                                              model::CToDoItem item,
                                              std::string_view selectedGroup)
{
    const std::string named = settings.get<settings::Setting::DefaultNetworkGroup>();
    const model::CToDoGroup* group = account.group(named.empty() ? selectedGroup : std::string_view(named));
    // A configured group that the account lacks falls back to the selected one.
    if (group == nullptr) {
        group = account.group(selectedGroup);
    }
    if (group == nullptr) {
        return std::nullopt;
    }
    item = receivedItemMadeSafe(std::move(item), settings.noteColours());
    if (settings.get<settings::Setting::NoNote>()) {
        item.noteShown = false;
    }
    const std::string name = group->name();
    const model::CToDoAccount::EditScope step(account, model::editnames::ReceiveItem);
    const std::uint32_t id = account.addItem(name, item);
    if (id == 0) {
        return std::nullopt;
    }
    return model::ItemRef{name, id};
}

} // namespace quorvalen::net
