#include "core/net/ReceivedItems.h"

#include <string>

#include "core/model/ToDoAccount.h"
#include "core/model/ToDoGroup.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::net {

std::optional<model::ItemRef> addReceivedItem(model::CToDoAccount& account,
                                              const settings::CAppSettings& settings,
                                              model::CToDoItem item,
                                              std::string_view selectedGroup)
{
    const std::string named = settings.defaultNetworkGroup();
    const model::CToDoGroup* group = account.group(named.empty() ? selectedGroup : std::string_view(named));
    if (group == nullptr) {
        group = account.group(selectedGroup);
    }
    if (group == nullptr) {
        return std::nullopt;
    }
    if (settings.noNote()) {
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
