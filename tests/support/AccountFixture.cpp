/*
 * Builds an account over a temporary folder and lets a test write the files it is to find there.
 * The write helpers go straight to disk, without the account object, so a test can lay out any
 * folder, format tag or stored path first and then call open(). restart() replaces only the
 * account and what listens to it; the folder, settings, clock and prompts carry over, as they
 * would between two runs.
 */
#include "support/AccountFixture.h"

#include "core/model/AccountFile.h"
#include "core/model/ToDoGroup.h"

namespace quorvalen::test {

AccountFixture::AccountFixture()
{
    restart();
}

void AccountFixture::restart()
{
    // The old account goes before the new one is made, as both work on the same folder and lock;
    // assigning alone would build the new one first. It also goes before the listeners are
    // emptied, so nothing it might still announce is left in them.
    account.reset();
    events.clear();
    reminderQueue.removeAll();
    quickList.clear();
    account = std::make_unique<model::CToDoAccount>(
        dataDir.path().string(), model::AccountServices{settings, clock, lock, prompts, &fileSystem});
    account->addListener(reminderQueue);
    account->addListener(quickList);
    account->addListener(events);
}

std::filesystem::path AccountFixture::accountFolder(std::string_view name) const
{
    return dataDir.path() / name;
}

std::optional<model::AccountFile> AccountFixture::accountFileOf(const std::filesystem::path& folder)
{
    // The file is named after its folder: for ".../work" it is ".../work/work.acf". A path with a
    // trailing slash has an empty filename and would not find it.
    return model::parseAccountFile(fileBytes(folder / (folder.filename().string() + ".acf")));
}

std::filesystem::path AccountFixture::groupFile(std::string_view accountName, std::string_view group) const
{
    return accountFolder(accountName) / (std::string(group) + ".grp");
}

void AccountFixture::writeAccountFile(std::string_view name,
                                      std::string_view tag,
                                      std::optional<std::string> storedPath) const
{
    const std::filesystem::path folder = accountFolder(name);
    std::filesystem::create_directories(folder);
    writeBytes(folder / (std::string(name) + ".acf"),
               model::accountFileBytes(tag, storedPath.value_or(folder.string())));
}

void AccountFixture::writeGroupFile(std::string_view accountName,
                                    std::string_view group,
                                    const std::vector<model::CToDoItem>& items,
                                    std::string_view tag) const
{
    model::CToDoGroup content{std::string(group)};
    for (const model::CToDoItem& item : items) {
        content.addItem(item);
    }
    writeBytes(groupFile(accountName, group), content.toBytes(tag));
}

void AccountFixture::makeAccount(std::string_view name,
                                 const std::vector<std::pair<std::string, std::vector<model::CToDoItem>>>& groups,
                                 std::string_view tag) const
{
    // Goes first because it makes the folder that the group files are written into. Both kinds of
    // file get the same tag.
    writeAccountFile(name, tag);
    for (const auto& [group, items] : groups) {
        writeGroupFile(name, group, items, tag);
    }
}

model::OpenResult AccountFixture::open(std::string_view name)
{
    return account->openAccount(accountFolder(name).string());
}

std::vector<std::string> AccountFixture::messageTexts() const
{
    std::vector<std::string> texts;
    for (const auto& [text, icon] : prompts.messages) {
        texts.push_back(text);
    }
    return texts;
}

} // namespace quorvalen::test
