#include "core/model/ToDoAccount.h"

#include <algorithm>
#include <filesystem>

#include "core/base/FileIo.h"
#include "core/base/Text.h"
#include "core/model/AccountFile.h"
#include "core/model/DamagedGroups.h"
#include "core/model/FormatTags.h"
#include "core/model/Messages.h"
#include "core/model/NameRules.h"
#include "core/model/PathHelpers.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::model {

namespace fs = std::filesystem;

namespace {

bool pathExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::path(path), error);
}

} // namespace

CToDoAccount::CToDoAccount(std::string dataFolder, AccountServices services)
    : m_dataFolder(removeTrailingSeparator(dataFolder))
    , m_services(services)
{}

CToDoAccount::~CToDoAccount()
{
    m_services.lock.release();
}

void CToDoAccount::addListener(AccountListener& listener)
{
    if (std::find(m_listeners.begin(), m_listeners.end(), &listener) == m_listeners.end()) {
        m_listeners.push_back(&listener);
    }
}

void CToDoAccount::removeListener(AccountListener& listener)
{
    std::erase(m_listeners, &listener);
}

void CToDoAccount::announce(const std::function<void(AccountListener&)>& event)
{
    // A listener may go (a window closing) while others are being told.
    const std::vector<AccountListener*> round = m_listeners;
    for (AccountListener* listener : round) {
        if (std::find(m_listeners.begin(), m_listeners.end(), listener) != m_listeners.end()) {
            event(*listener);
        }
    }
}

void CToDoAccount::announceChanged(std::vector<ChangedItem> items)
{
    if (!items.empty()) {
        announce([&](AccountListener& listener) { listener.itemsChanged(*this, items); });
    }
}

std::string CToDoAccount::accountName() const
{
    return splitPath(m_path).name;
}

std::string CToDoAccount::title() const
{
    return isOpen() ? accountName() : std::string(messages::NoAccountTitle);
}

std::string CToDoAccount::accountPath(std::string_view name) const
{
    return addTrailingSeparator(m_dataFolder) + std::string(name);
}

CToDoItem CToDoAccount::makeItem() const
{
    return {noteDefaultsFrom(m_services.settings), m_services.clock.now()};
}

void CToDoAccount::clearContent()
{
    m_groups.clear();
    m_damagedGroups.clear();
}

OpenResult CToDoAccount::openAccount(std::string path)
{
    if (path.empty()) {
        const std::optional<std::string> chosen = m_services.prompts.chooseAccount();
        if (!chosen) {
            return OpenResult::Cancelled;
        }
        if (nameProblem(*chosen)) {
            return OpenResult::InvalidName;
        }
        path = accountPath(*chosen);
    }
    path = removeTrailingSeparator(path);
    if (isOpen()) {
        closeAccount();
    }
    if (!m_services.lock.acquire(path)) {
        return OpenResult::InUse; // the program holding it remembers it
    }
    // An account whose opening does not finish is not tried again at the next start.
    m_services.settings.setDefaultAccount({});
    const std::optional<std::string> formatTag = openableFormatTag(path);
    if (!formatTag) {
        m_services.lock.release();
        return OpenResult::NotReadable;
    }
    clearContent();
    m_path = path;
    loadGroups(*formatTag);
    announce([&](AccountListener& listener) { listener.accountOpened(*this); });
    if (const std::optional<std::string> damaged = damagedGroupsMessage(m_damagedGroups)) {
        m_services.prompts.inform(*damaged, MessageIcon::Warning);
    }
    return OpenResult::Opened;
}

void CToDoAccount::loadGroups(std::string_view formatTag)
{
    // What a damaged file held stays visible under the file's name; the file itself is kept
    // aside before anything overwrites it.
    m_groups = loadGroupFolder(m_path, formatTag, m_damagedGroups);
    if (!isCurrentFormat(formatTag)) {
        for (CToDoGroup& group : m_groups) {
            group.setChanged(true); // written again in the current format
        }
    }
}

void CToDoAccount::closeAccount()
{
    if (!isOpen()) {
        return;
    }
    announce([&](AccountListener& listener) { listener.accountClosing(*this); });
    saveModified();
    forgetAccount();
}

void CToDoAccount::forgetAccount()
{
    m_path.clear();
    clearContent();
    m_services.lock.release();
    announce([&](AccountListener& listener) { listener.accountClosed(*this); });
}

bool CToDoAccount::save(std::string_view formatTag)
{
    if (!isOpen()) {
        return false;
    }
    announce([&](AccountListener& listener) { listener.accountAboutToSave(*this); });
    if (!writeAccountFileIn(m_path, formatTag)) {
        return false;
    }
    // Every changed group is tried; one that fails stays changed for the next save, and the
    // caller hears of it (closing after a failed save would lose its changes).
    bool allSaved = true;
    for (CToDoGroup& group : m_groups) {
        if (group.isChanged() && !saveGroup(group, formatTag)) {
            allSaved = false;
        }
    }
    return allSaved;
}

bool CToDoAccount::saveGroup(CToDoGroup& group, std::string_view formatTag)
{
    return keepDamagedFile(group) && group.save(m_path, formatTag);
}

bool CToDoAccount::keepDamagedFile(const CToDoGroup& group)
{
    if (!m_damagedGroups.contains(group.name())) {
        return true;
    }
    const fs::path original = group.filePath(m_path);
    fs::path kept = original;
    kept += ".damaged";
    for (int n = 2; pathExists(kept.string()); ++n) {
        kept = original;
        kept += ".damaged-" + std::to_string(n);
    }
    std::error_code error;
    fs::rename(original, kept, error);
    if (error && pathExists(original.string())) {
        return false;
    }
    m_damagedGroups.erase(group.name());
    return true;
}

void CToDoAccount::saveModified()
{
    if (isOpen()) {
        save(CurrentFormatTag);
    }
}

void CToDoAccount::autoSave()
{
    saveModified();
}

bool CToDoAccount::nameUsable(const std::string& name)
{
    if (const std::optional<std::string> problem = nameProblem(name)) {
        m_services.prompts.inform(*problem, MessageIcon::Warning);
        return false;
    }
    return true;
}

OpenResult CToDoAccount::newAccount(std::optional<std::string> name, FirstRunContent content)
{
    if (!name) {
        name = m_services.prompts.askNewAccountName();
        if (!name) {
            return OpenResult::Cancelled;
        }
    }
    if (!nameUsable(*name)) {
        return OpenResult::InvalidName;
    }
    const std::string path = accountPath(*name);
    if (pathExists(path)) {
        if (!m_services.prompts.askYesNo(std::string(messages::AccountExistsQuestion))) {
            return OpenResult::Cancelled;
        }
        const OpenResult opened = openAccount(path);
        if (opened != OpenResult::Opened) {
            m_services.prompts.inform(std::string(messages::AccountNotOpened), MessageIcon::Warning);
        }
        return opened;
    }
    // The caller has saved the account that was open; its lock goes with it.
    m_services.lock.release();
    std::error_code error;
    fs::create_directories(path, error);
    if (error || !m_services.lock.acquire(path) || !writeAccountFileIn(path, CurrentFormatTag)) {
        m_services.lock.release();
        // Nothing was made, so the account that was open stays open rather than lingering on
        // screen unsaved.
        if (isOpen() && !m_services.lock.acquire(m_path)) {
            forgetAccount();
        }
        return OpenResult::NotReadable;
    }
    if (isOpen()) {
        // Saved by the caller; the views let the old account go before the new one shows.
        announce([&](AccountListener& listener) { listener.accountClosing(*this); });
        m_path.clear();
        clearContent();
        announce([&](AccountListener& listener) { listener.accountClosed(*this); });
    }
    m_path = path;
    announce([&](AccountListener& listener) { listener.accountOpened(*this); });
    if (content == FirstRunContent::Add) {
        addFirstRunContent(true);
    }
    return OpenResult::Opened;
}

std::string CToDoAccount::addFirstRunContent(bool withItem)
{
    std::string name(messages::FirstGroupName);
    for (int n = 1; findGroup(name) >= 0; ++n) {
        name = std::string(messages::FirstGroupName) + std::to_string(n);
    }
    CToDoGroup group(name);
    if (withItem) {
        const Time now = m_services.clock.now();
        const std::uint32_t id = group.addItem(noteDefaultsFrom(m_services.settings),
                                               now,
                                               now,
                                               static_cast<std::int32_t>(Priority::High),
                                               std::string(messages::FirstItemTitle),
                                               std::string(messages::FirstItemMessage));
        // The welcome item shows its note from the start.
        CToDoItem welcome;
        group.getItem(id, welcome);
        welcome.noteShown = true;
        group.storeItem(id, welcome);
    }
    group.setChanged(true);
    m_groups.push_back(std::move(group));
    announce([&](AccountListener& listener) { listener.groupAdded(*this, name); });
    return name;
}

void CToDoAccount::start()
{
    const std::string last = m_services.settings.defaultAccount();
    if (last.empty()) {
        return;
    }
    if (openAccount(last) != OpenResult::Opened) {
        m_path.clear();
        m_services.prompts.inform(std::string(messages::LastAccountNotOpened), MessageIcon::Warning);
    }
}

void CToDoAccount::openByPath(const std::string& path)
{
    if (pathExists(path) && openAccount(path) == OpenResult::Opened) {
        return;
    }
    m_path.clear();
    m_services.prompts.inform(fillPlaceholder(messages::AccountSpecifiedNotOpened, path), MessageIcon::Warning);
}

} // namespace quorvalen::model
