/*
 * Answers a search by going through the items of the given groups and copying those that match.
 * std::visit picks the Finder call operator for the kind of criteria; it builds a test for one
 * item and hands it to collect, or to collectEither when two tests have to be ranked. Groups are
 * reached through pointers during the scan, but the results are copies and do not depend on them
 * afterwards.
 */
#include "core/finders/FindItems.h"

#include <algorithm>

#include "core/base/Text.h"
#include "core/model/ToDoAccount.h"

namespace quorvalen::finders {

namespace {

using Groups = std::span<const model::CToDoGroup* const>;

// Match is called once for each item and returns whether to take it. Output is appended in group
// order, then item order.
template <typename Match>
void collect(Groups groups, std::vector<FoundItem>& out, Match match)
{
    for (const model::CToDoGroup* group : groups) {
        for (const model::CToDoItem& item : group->items()) {
            if (match(item)) {
                out.push_back({group->name(), item});
            }
        }
    }
}

// Whether a title folds to the folded text. A plain ASCII title, the usual kind, folds to its ASCII
// small letters, so it is compared in place instead of being folded into a new string.
bool titleFoldsTo(std::string_view title, std::string_view folded)
{
    const bool ascii =
        std::all_of(title.begin(), title.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (!ascii) {
        return foldCase(title) == folded;
    }
    // Only the title is lowered, as the other side is folded already. The size test must come
    // first: std::equal takes its length from the title and would otherwise read past the end of a
    // shorter folded text.
    return title.size() == folded.size() && std::equal(title.begin(), title.end(), folded.begin(), [](char a, char b) {
               return (a >= 'A' && a <= 'Z' ? static_cast<char>(a + ('a' - 'A')) : a) == b;
           });
}

bool inBounds(Time time, const DateSearch& search)
{
    // With earliest 100 and latest 200, both 100 and 200 match and 201 does not. If earliest is
    // later than latest, nothing matches.
    return (!search.earliest || *search.earliest <= time) && (!search.latest || time <= *search.latest);
}

// The visitor for FindCriteria. A new alternative in the variant needs a call operator here, or
// std::visit does not compile. It keeps a reference to the caller's result vector, which must
// outlive it.
class Finder
{
public:
    Finder(Groups groups, std::vector<FoundItem>& out)
        : m_groups(groups)
        , m_out(out)
    {}

    void operator()(const TextSearch& search) const
    {
        // Folded once for the whole search instead of per item. The message test uses the text as
        // typed, because letter case counts there; an empty text is found in every message.
        const std::string folded = foldCase(search.text);
        const auto inMessage = [&](const model::CToDoItem& item) {
            return item.message.find(search.text) != std::string::npos;
        };
        const auto isTitle = [&](const model::CToDoItem& item) {
            return titleFoldsTo(item.title, folded);
        };
        switch (search.field) {
        case TextField::Message:
            collect(m_groups, m_out, inMessage);
            break;
        case TextField::Title:
            collect(m_groups, m_out, isTitle);
            break;
        case TextField::AnyField:
            collectEither(inMessage, isTitle);
            break;
        }
    }

    void operator()(const DateSearch& search) const
    {
        if (search.field == DateField::Created) {
            collect(m_groups, m_out, [&](const model::CToDoItem& item) { return inBounds(item.created, search); });
            return;
        }
        // Without bounds this still means every dated item; undated items never fall in a range.
        collect(m_groups, m_out, [&](const model::CToDoItem& item) {
            return item.hasDueDate() && inBounds(item.reminder.dueTime, search);
        });
    }

    void operator()(SpecialCondition condition) const
    {
        collect(m_groups, m_out, [condition](const model::CToDoItem& item) {
            switch (condition) {
            case SpecialCondition::Done:
                return item.done;
            case SpecialCondition::NotDone:
                return !item.done;
            case SpecialCondition::NoDueDate:
                return !item.hasDueDate();
            case SpecialCondition::HasReminder:
                return item.reminder.enabled;
            }
            // Reached only for a value that is none of the enumerators; such a condition matches
            // nothing.
            return false;
        });
    }

private:
    // Per group: the first rule's matches, then the second rule's that the first did not take.
    template <typename First, typename Second>
    void collectEither(First first, Second second) const
    {
        // Points into the current group's items, so it is emptied before the next group. If A
        // matches by title, B by message and C by both, the group gives B, C, A, with C taken
        // once.
        std::vector<const model::CToDoItem*> later;
        for (const model::CToDoGroup* group : m_groups) {
            later.clear();
            for (const model::CToDoItem& item : group->items()) {
                if (first(item)) {
                    m_out.push_back({group->name(), item});
                } else if (second(item)) {
                    later.push_back(&item);
                }
            }
            for (const model::CToDoItem* item : later) {
                m_out.push_back({group->name(), *item});
            }
        }
    }

    Groups m_groups;
    std::vector<FoundItem>& m_out;
};

} // namespace

std::vector<FoundItem> findItems(const model::CToDoAccount& account, const FindCriteria& criteria)
{
    std::vector<const model::CToDoGroup*> groups;
    groups.reserve(account.groups().size());
    for (const model::CToDoGroup& group : account.groups()) {
        groups.push_back(&group);
    }
    return findItems(groups, criteria);
}

std::vector<FoundItem> findItems(std::span<const model::CToDoGroup* const> groups, const FindCriteria& criteria)
{
    std::vector<FoundItem> found;
    std::visit(Finder(groups, found), criteria);
    return found;
}

} // namespace quorvalen::finders
