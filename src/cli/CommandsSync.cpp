// sync: one two-way pass of an account with its CalDAV server.
#include <algorithm>
#include <filesystem>

#include "cli/Commands.h"
#include "cli/CommandsSyncPassword.h"
#include "core/base/Text.h"
#include "core/sync/SyncFiles.h"
#include "core/sync/SyncPass.h"
#include "platform/sync/CalDavServer.h"

namespace quorvalen::cli {

namespace {

// The group of a --collection option, or why it cannot be taken.
struct CollectionChoice
{
    std::string group;
    std::string error;
};

// Applies --collection GROUP=URL: the URL from its scheme on, so that a group name may hold '=';
// "GROUP=" goes back to the collection of the group's name.
CollectionChoice chooseCollection(sync::SyncSettings& settings, const std::string& option)
{
    std::size_t split = option.find("=https://");
    split = split == std::string::npos ? option.find("=http://") : split;
    if (split == std::string::npos && option.ends_with('=')) {
        split = option.size() - 1;
    }
    if (split == std::string::npos || split == 0) {
        return {"", "Give the collection as --collection GROUP=URL."};
    }
    const std::string group = option.substr(0, split);
    const std::string url = option.substr(split + 1);
    std::erase_if(settings.chosenCollections,
                  [&](const sync::ChosenCollection& chosen) { return equalsNoCase(chosen.group, group); });
    if (!url.empty()) {
        settings.chosenCollections.push_back({group, url});
    }
    if (const auto problem = sync::checkChosenCollections(settings)) {
        return {"", *problem};
    }
    return {group, ""};
}

} // namespace

ExitCode syncAccount(Invocation& call)
{
    CliSession& session = call.session;
    const std::string& name = call.args.at(0);
    if (const ExitCode exists = session.requireAccount(name); exists != ExitCode::Success) {
        return exists;
    }
    const std::string folder = session.account().accountPath(name);
    sync::SyncSettings settings = sync::loadSyncSettings(folder);
    const sync::SyncSettings before = settings;
    if (call.options.server) {
        if (const auto problem = sync::checkServerUrl(*call.options.server)) {
            return session.fail(*problem);
        }
        settings.server = *call.options.server;
    }
    if (call.options.user) {
        settings.user = *call.options.user;
    }
    if (settings.server.empty() || settings.user.empty()) {
        return session.fail("Name the server and the user the first time: sync " + quotedName(name)
                            + " --server URL --user NAME.");
    }
    std::optional<std::string> chosenGroup;
    if (call.options.collection) {
        const CollectionChoice choice = chooseCollection(settings, *call.options.collection);
        if (!choice.error.empty()) {
            return session.fail(choice.error);
        }
        chosenGroup = choice.group;
    }
    const PasswordResult password =
        syncPassword(session.io(), call.options.passwordStdin, settings.user, settings.server);
    if (!password.password) {
        return session.fail(password.error);
    }
    if (const ExitCode opened = session.openForChange(name); opened != ExitCode::Success) {
        return opened;
    }
    if (chosenGroup && session.account().group(*chosenGroup) == nullptr) {
        return session.failNoGroup(name, *chosenGroup);
    }
    if (settings != before && !sync::saveSyncSettings(folder, settings)) {
        return session.fail("The sync settings could not be written to the account folder.");
    }
    platform::HttpClient http(settings.user, *password.password);
    platform::CalDavServer server(settings.server, http);
    sync::AccountLocalSide local(session.account());
    const sync::PassSummary summary = sync::SyncPass(folder, settings, local, server, session.clock().now()).run();
    const ExitCode saved = session.finishChange();
    session.io().out << summary.line() << "\n";
    for (const std::string& notice : summary.notices) {
        session.io().out << "sync: " << notice << "\n";
    }
    for (const std::string& error : summary.errors) {
        session.io().err << "sync: " << error << "\n";
    }
    return summary.ok() ? saved : ExitCode::Failure;
}

} // namespace quorvalen::cli
