#include "core/model/ToDoAccount.h"

#include <algorithm>
#include <filesystem>

#include "core/base/FileBatch.h"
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
    // With the error_code overload a failed check does not throw but counts as not existing.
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
    // Only the lock is given back here. Nothing is saved or announced, so closeAccount has to run
    // first if changes are to be kept.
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
    // Walking the copy keeps the loop valid when m_listeners changes, and the lookup compares
    // pointers only, so a listener that is gone is not touched. One added during the round first
    // hears the next event.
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
        const std::optional<std::string> chosen = prompts().chooseAccount();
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
    m_services.settings.set<settings::Setting::DefaultAccount>({});
    // A save that a crash cut short is completed or undone before anything is read.
    finishInterruptedBatch(files(), path);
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
        prompts().inform(*damaged, MessageIcon::Warning);
    }
    return OpenResult::Opened;
}

void CToDoAccount::loadGroups(std::string_view formatTag)
{
    // What a damaged file held stays visible under the file's name; the file itself is kept
    // aside before anything overwrites it.
    m_groups = loadGroupFolder(m_path, formatTag, m_damagedGroups);
    if (!isCurrentFormat(formatTag)) {
        // save skips unchanged groups, which would leave their files in the old format beside an
        // account file written for the current tag.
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
    // Listeners are told while the groups are still loaded and before the save, so changes they
    // make to them now are still written.
    announce([&](AccountListener& listener) { listener.accountClosing(*this); });
    saveModified();
    forgetAccount();
}

void CToDoAccount::forgetAccount()
{
    // The path is cleared before accountClosed goes out, so isOpen already gives false to the
    // listeners.
    m_path.clear();
    clearContent();
    m_services.lock.release();
    announce([&](AccountListener& listener) { listener.accountClosed(*this); });
}

bool CToDoAccount::save(std::string_view formatTag, SaveScope scope)
{
    if (!isOpen()) {
        return false;
    }
    announce([&](AccountListener& listener) { listener.accountAboutToSave(*this); });
    m_saveProblem = {};
    makePrivateFolder(m_path); // a folder made by an older version or another tool is tightened
    const bool saved = scope == SaveScope::Together ? saveTogether(formatTag) : saveEachFile(formatTag);
    announce([&](AccountListener& listener) { listener.accountSaved(*this); });
    return saved;
}

int CToDoAccount::folderWriteProblem()
{
    if (!isOpen()) {
        return 0;
    }
    // A file made and removed again: the one test that sees permissions, read-only mounts and
    // quotas alike. Its name is one that opening clears away should it be left.
    const std::string probe = addTrailingSeparator(m_path) + BatchJournalName + ".tmp";
    int handle = -1;
    if (const int error = files().createFile(probe, handle); error != 0) {
        return error;
    }
    files().closeFile(handle);
    files().remove(probe);
    return 0;
}

bool CToDoAccount::hasUnsavedChanges() const
{
    return std::any_of(m_groups.begin(), m_groups.end(), [](const CToDoGroup& group) { return group.isChanged(); });
}

std::optional<std::vector<std::uint8_t>> CToDoAccount::changedAccountFile(std::string_view formatTag) const
{
    // Rewriting an unchanged account file at every save would only open a window in which a
    // power cut could take it.
    std::vector<std::uint8_t> wanted = accountFileBytes(formatTag, m_path);
    std::vector<std::uint8_t> onDisk;
    if (readWholeFile(accountFilePath(m_path), onDisk) && onDisk == wanted) {
        return std::nullopt;
    }
    return wanted;
}

bool CToDoAccount::saveEachFile(std::string_view formatTag)
{
    if (const std::optional<std::vector<std::uint8_t>> bytes = changedAccountFile(formatTag)) {
        if (const int error = replaceFile(files(), accountFilePath(m_path), *bytes); error != 0) {
            m_saveProblem.error = error;
            m_saveProblem.accountFile = true;
            for (const CToDoGroup& group : m_groups) {
                if (group.isChanged()) {
                    m_saveProblem.groups.push_back(group.name());
                }
            }
            return false;
        }
    }
    // Every changed group is tried; one that fails stays changed for the next save, and the
    // caller hears of it (closing after a failed save would lose its changes).
    bool renamed = false;
    for (CToDoGroup& group : m_groups) {
        if (!group.isChanged()) {
            continue;
        }
        if (const int error = saveGroup(group, formatTag, FolderSync::ByCaller); error != 0) {
            m_saveProblem.error = m_saveProblem.error != 0 ? m_saveProblem.error : error;
            m_saveProblem.groups.push_back(group.name());
        } else {
            renamed = true;
        }
    }
    // One folder sync makes every rename above durable.
    if (const int error = renamed ? files().syncFolder(m_path) : 0; error != 0 && !m_saveProblem.any()) {
        m_saveProblem.error = error;
    }
    return !m_saveProblem.any();
}

bool CToDoAccount::saveTogether(std::string_view formatTag)
{
    std::vector<BatchFile> batch;
    if (std::optional<std::vector<std::uint8_t>> bytes = changedAccountFile(formatTag)) {
        batch.push_back({splitPath(m_path).name + ".acf", std::move(*bytes)});
        m_saveProblem.accountFile = true; // stays only when the batch fails
    }
    std::vector<CToDoGroup*> changed;
    int error = 0;
    for (CToDoGroup& group : m_groups) {
        if (group.isChanged()) {
            changed.push_back(&group);
            m_saveProblem.groups.push_back(group.name());
            error = error != 0 ? error : keepDamagedFile(group);
            batch.push_back({group.name() + ".grp", group.toBytes(formatTag)});
        }
    }
    if (error == 0 && !batch.empty()) {
        error = replaceFilesTogether(files(), m_path, batch);
    }
    if (error != 0) {
        m_saveProblem.error = error;
        return false;
    }
    m_saveProblem = {};
    for (CToDoGroup* group : changed) {
        group->setChanged(false);
    }
    return true;
}

int CToDoAccount::saveGroup(CToDoGroup& group, std::string_view formatTag, FolderSync sync)
{
    if (const int error = keepDamagedFile(group); error != 0) {
        return error;
    }
    return group.save(files(), m_path, formatTag, sync);
}

int CToDoAccount::keepDamagedFile(const CToDoGroup& group)
{
    if (!m_damagedGroups.contains(group.name())) {
        return 0;
    }
    const fs::path original = group.filePath(m_path);
    fs::path kept = original;
    kept += ".damaged";
    for (int n = 2; pathExists(kept.string()); ++n) {
        kept = original;
        kept += ".damaged-" + std::to_string(n);
    }
    // A second name for the original, so the file stays where it is until the new one replaces it.
    std::error_code error;
    fs::create_hard_link(original, kept, error);
    if (error) {
        error.clear();
        fs::copy_file(original, kept, error);
    }
    if (error && pathExists(original.string())) {
        return error.value();
    }
    m_damagedGroups.erase(group.name());
    return 0;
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
        prompts().inform(*problem, MessageIcon::Warning);
        return false;
    }
    return true;
}

OpenResult CToDoAccount::newAccount(std::optional<std::string> name, FirstRunContent content)
{
    if (!name) {
        name = prompts().askNewAccountName();
        if (!name) {
            return OpenResult::Cancelled;
        }
    }
    if (!nameUsable(*name)) {
        return OpenResult::InvalidName;
    }
    const std::string path = accountPath(*name);
    // A folder left by an account whose making was cut short holds nothing to open.
    if (pathExists(path) && !isUnfinishedAccountFolder(path)) {
        if (!prompts().askYesNo(std::string(messages::AccountExistsQuestion))) {
            return OpenResult::Cancelled;
        }
        const OpenResult opened = openAccount(path);
        if (opened != OpenResult::Opened) {
            prompts().inform(std::string(messages::AccountNotOpened), MessageIcon::Warning);
        }
        return opened;
    }
    // The caller has saved the account that was open; its lock goes with it.
    m_services.lock.release();
    const int error = makePrivateFolder(path);
    // Tools that fill the account write its account file with their first save, so that a cut
    // leaves no account half made.
    const bool accountFileNow = content == FirstRunContent::Add;
    if (error != 0 || !m_services.lock.acquire(path)
        || (accountFileNow
            && replaceFile(files(), accountFilePath(path), accountFileBytes(CurrentFormatTag, path)) != 0)) {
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
    finishInterruptedBatch(files(), path);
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
    const EditScope step(*this, editnames::AddGroup);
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
    // A new account's welcome content is where it starts, not a step to take back.
    if (!withItem) {
        record(RecordedChange::groupAdded(name, m_groups.size()));
    }
    m_groups.push_back(std::move(group));
    announce([&](AccountListener& listener) { listener.groupAdded(*this, name); });
    return name;
}

void CToDoAccount::start()
{
    const std::string last = m_services.settings.get<settings::Setting::DefaultAccount>();
    if (last.empty()) {
        return;
    }
    if (openAccount(last) != OpenResult::Opened) {
        m_path.clear();
        prompts().inform(std::string(messages::LastAccountNotOpened), MessageIcon::Warning);
    }
}

void CToDoAccount::openByPath(const std::string& path)
{
    if (pathExists(path) && openAccount(path) == OpenResult::Opened) {
        return;
    }
    m_path.clear();
    prompts().inform(fillPlaceholder(messages::AccountSpecifiedNotOpened, path), MessageIcon::Warning);
}

} // namespace quorvalen::model
