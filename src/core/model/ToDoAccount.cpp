#include "core/model/ToDoAccount.h"

#include <algorithm>
#include <filesystem>

#include "core/base/FileIo.h"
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

constexpr std::string_view TodayWindowPrefix = "Quorvalen Items";
constexpr int TodayWindowShown = 5;

std::string formatWithPath(std::string_view format, const std::string& path)
{
    const std::size_t at = format.find("%s");
    if (at == std::string_view::npos) {
        return std::string(format);
    }
    return std::string(format.substr(0, at)) + path + std::string(format.substr(at + 2));
}

bool pathExists(const std::string& path)
{
    std::error_code error;
    return !path.empty() && fs::exists(fs::path(path), error);
}

} // namespace

CToDoAccount::CToDoAccount(std::string dataFolder, AccountServices services)
    : m_dataFolder(removeTrailingSeparator(dataFolder))
    , m_services(services)
{
    attachViews({});
}

CToDoAccount::~CToDoAccount()
{
    m_services.lock.release();
}

void CToDoAccount::attachViews(const AccountViews& views)
{
    m_views.tree = views.tree != nullptr ? views.tree : &m_nullTree;
    m_views.rightPane = views.rightPane != nullptr ? views.rightPane : &m_nullPane;
    m_views.notes = views.notes != nullptr ? views.notes : &m_nullNotes;
    m_views.frame = views.frame != nullptr ? views.frame : &m_nullFrame;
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
    m_views.tree->clear();
    m_groups.clear();
    m_damagedGroups.clear();
    m_views.notes->closeAll();
    m_services.quickList.clear();
    m_services.reminders.removeAll();
}

OpenResult CToDoAccount::openAccount(std::string path)
{
    // An account whose opening does not finish is not tried again at the next start.
    m_services.settings.setDefaultAccount({});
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
        return OpenResult::InUse;
    }
    const std::optional<std::string> formatTag = openableFormatTag(path);
    if (!formatTag) {
        m_services.lock.release();
        return OpenResult::NotReadable;
    }
    clearContent();
    m_path = path;
    loadGroups(*formatTag);
    announceGroups(*formatTag);
    updateTitle();
    if (const auto placement = m_services.settings.loadWindowPlacement(std::string(TodayWindowPrefix));
        placement && placement->show == TodayWindowShown) {
        m_views.frame->showTodayWindow();
    }
    m_views.frame->focusMainWindow();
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
    for (const CToDoGroup& group : m_groups) {
        for (const CToDoItem& item : group.items()) {
            if (item.inQuickList) {
                m_services.quickList.add(group.name(), item.id);
            }
        }
    }
}

void CToDoAccount::announceGroups(std::string_view formatTag)
{
    for (CToDoGroup& group : m_groups) {
        for (const CToDoItem& item : group.items()) {
            if (item.noteShown) {
                m_views.notes->open(group.name(), item);
            }
            if (item.reminder.enabled) {
                m_services.reminders.add(group.name(), item);
            }
        }
        m_views.tree->addGroup(group.name());
        if (!isCurrentFormat(formatTag)) {
            group.setChanged(true);
        }
    }
    if (!m_groups.empty()) {
        const std::string defaultGroup = m_services.settings.defaultGroup();
        if (!defaultGroup.empty()) {
            m_views.tree->selectGroup(defaultGroup);
        }
    }
}

void CToDoAccount::closeAccount()
{
    if (!isOpen()) {
        return;
    }
    m_views.notes->storeAndCloseAll();
    saveModified();
    m_path.clear();
    updateTitle();
    if (m_views.tree->exists()) {
        m_services.settings.setDefaultGroup(m_views.tree->selectedGroup());
        m_views.tree->clear();
        m_services.settings.setRightPaneContent(m_views.rightPane->contentMode());
        m_views.rightPane->showNoAccount();
    }
    m_groups.clear();
    m_damagedGroups.clear();
    storeTodayWindow();
    m_services.lock.release();
}

void CToDoAccount::storeTodayWindow()
{
    if (const std::optional<Rect> rect = m_views.frame->todayWindowRect()) {
        const int show = m_views.frame->todayWindowVisible() ? TodayWindowShown : 0;
        m_services.settings.saveWindowPlacement(std::string(TodayWindowPrefix), *rect, show);
    }
    m_views.frame->hideTodayWindow();
}

bool CToDoAccount::save(std::string_view formatTag)
{
    if (!isOpen()) {
        return false;
    }
    m_views.rightPane->commitPendingEdit();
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
        m_views.notes->storeTexts();
        save(CurrentFormatTag);
    }
}

void CToDoAccount::autoSave()
{
    saveModified();
}

void CToDoAccount::updateTitle()
{
    m_views.frame->setTitle(title());
}

bool CToDoAccount::nameUsable(const std::string& name)
{
    if (const std::optional<std::string> problem = nameProblem(name)) {
        m_services.prompts.inform(*problem, MessageIcon::Information);
        return false;
    }
    return true;
}

OpenResult CToDoAccount::newAccount(std::optional<std::string> name, bool withFirstRunContent)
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
            clearContent();
            m_path.clear();
            updateTitle();
            m_views.rightPane->showNoAccount();
        }
        return OpenResult::NotReadable;
    }
    m_path = path;
    clearContent();
    updateTitle();
    if (withFirstRunContent) {
        addFirstRunContent(true);
    }
    if (m_services.settings.loadWindowPlacement(std::string(TodayWindowPrefix))) {
        m_views.frame->showTodayWindow();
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
    std::uint32_t id = 0;
    if (withItem) {
        const Time now = m_services.clock.now();
        id = group.addItem(noteDefaultsFrom(m_services.settings),
                           now,
                           now,
                           static_cast<std::int32_t>(Priority::High),
                           std::string(messages::FirstItemTitle),
                           std::string(messages::FirstItemMessage));
    }
    group.setChanged(true);
    m_groups.push_back(std::move(group));
    m_views.tree->addGroup(name);
    if (withItem) {
        setNoteVisibility(name, id, true);
    }
    return name;
}

void CToDoAccount::start()
{
    const std::string last = m_services.settings.defaultAccount();
    if (last.empty()) {
        m_views.rightPane->showNoAccount();
        return;
    }
    if (openAccount(last) != OpenResult::Opened) {
        m_path.clear();
        m_services.prompts.inform(std::string(messages::LastAccountNotOpened), MessageIcon::Information);
    }
}

void CToDoAccount::openByPath(const std::string& path)
{
    if (pathExists(path) && openAccount(path) == OpenResult::Opened) {
        return;
    }
    m_path.clear();
    m_services.prompts.inform(formatWithPath(messages::AccountSpecifiedNotOpened, path), MessageIcon::Information);
}

} // namespace quorvalen::model
