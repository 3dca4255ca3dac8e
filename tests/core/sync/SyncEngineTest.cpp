// The decisions of one round: every change on either side, their clashes, and the outcomes of
// what was sent.
#include "core/sync/SyncEngine.h"

#include <algorithm>
#include <map>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "core/ical/TaskMapping.h"
#include "support/ItemBuilder.h"
#include "support/ItemFields.h"

namespace quorvalen::sync {
namespace {

using test::ItemBuilder;

model::CToDoItem item(const std::string& title, bool done = false)
{
    return ItemBuilder().id(7).created(100).title(title).message("line 1\r\nline 2").done(done).build();
}

ical::VTodo todo(const std::string& title, bool done = false)
{
    ical::VTodo t = ical::todoFromItem("", "", item(title, done), 0);
    t.uid = "u1";
    return t;
}

// One UID as the round sees it: what was agreed last time, what is here, what the server holds.
struct Case
{
    const char* name;
    std::optional<std::string> base;  // the title last agreed
    std::optional<std::string> local; // the local title, nothing when deleted or never here
    bool localDone = false;
    std::optional<std::string> remote; // the server's title, nothing when not there
    bool remoteChangedEtag = false;    // the server's ETag differs from the agreed one
    std::vector<LocalAction> expectLocal;
    std::vector<RemoteAction> expectRemote;
    std::size_t conflicts = 0;
};

std::vector<Case> cases()
{
    using L = LocalAction;
    using R = RemoteAction;
    return {
        {"nothing changed", "a", "a", false, "a", false, {}, {}},
        {"created here", {}, "a", false, {}, false, {}, {R::Create}},
        {"created on the server", {}, {}, false, "a", true, {L::Create}, {}},
        {"edited here", "a", "b", false, "a", false, {}, {R::Update}},
        {"completed here", "a", "a", true, "a", false, {}, {R::Update}},
        {"edited on the server", "a", "a", false, "b", true, {L::Update}, {}},
        {"ETag changed, content not", "a", "a", false, "a", true, {}, {}},
        {"deleted here", "a", {}, false, "a", false, {}, {R::Delete}},
        {"deleted on the server", "a", "a", false, {}, false, {L::Delete}, {}},
        {"deleted on both", "a", {}, false, {}, false, {}, {}},
        {"both edited alike", "a", "b", false, "b", true, {}, {}},
        {"both edited differently", "a", "b", false, "c", true, {L::Update, L::AddCopy}, {}, 1},
        {"deleted here, edited there", "a", {}, false, "b", true, {L::Create}, {}},
        {"edited here, deleted there", "a", "b", false, {}, false, {}, {R::Create}},
        {"first sync, same task", {}, "a", false, "a", true, {}, {}},
        {"first sync, different task", {}, "a", false, "b", true, {L::Update, L::AddCopy}, {}, 1},
    };
}

TEST(SyncEngine, DecidesEachChangeAndClash)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        CollectionState state{"Work", "http://h/cal/work/", "", {}, ""};
        if (c.base) {
            state.resources.push_back({"u1", "/cal/work/u1.ics", "e1", fingerprint(todo(*c.base))});
        }
        std::vector<LocalItem> local;
        if (c.local) {
            local.push_back({item(*c.local, c.localDone), "u1"});
        }
        std::vector<ListedResource> listing;
        std::vector<FetchedResource> fetched;
        if (c.remote) {
            const std::string etag = c.remoteChangedEtag ? "e2" : "e1";
            listing.push_back({"/cal/work/u1.ics", etag});
            const std::vector<std::string> wanted = hrefsToFetch(state, listing);
            ASSERT_EQ(wanted.size(), c.remoteChangedEtag || !c.base ? 1U : 0U);
            if (!wanted.empty()) {
                fetched.push_back({"/cal/work/u1.ics", etag, todo(*c.remote)});
            }
        }
        const Plan p = plan(state, local, listing, fetched);
        std::vector<LocalAction> gotLocal;
        for (const LocalOp& op : p.local) {
            gotLocal.push_back(op.action);
        }
        std::vector<RemoteAction> gotRemote;
        for (const RemoteOp& op : p.remote) {
            gotRemote.push_back(op.action);
            EXPECT_EQ(op.etag, op.action == RemoteAction::Create ? "" : "e1") << "If-Match is the agreed ETag";
        }
        EXPECT_EQ(gotLocal, c.expectLocal);
        EXPECT_EQ(gotRemote, c.expectRemote);
        EXPECT_EQ(p.conflicts, c.conflicts);
    }
}

TEST(SyncEngine, ConflictKeepsTheServerVersionAndALocalCopy)
{
    const CollectionState state{
        "Work", "http://h/cal/work/", "", {{"u1", "/cal/work/u1.ics", "e1", fingerprint(todo("a"))}}, ""};
    const Plan p =
        plan(state, {{item("mine"), "u1"}}, {{"/cal/work/u1.ics", "e2"}}, {{"/cal/work/u1.ics", "e2", todo("theirs")}});
    ASSERT_EQ(p.local.size(), 2U);
    EXPECT_EQ(p.local[0].todo.summary, "theirs");
    EXPECT_EQ(p.local[0].id, 7U);
    EXPECT_EQ(p.local[1].item.title, "mine (conflict copy)");
    EXPECT_EQ(p.local[1].item.message, "line 1\r\nline 2");
    ASSERT_EQ(p.next.resources.size(), 1U);
    EXPECT_EQ(p.next.resources[0].etag, "e2");
    EXPECT_EQ(p.next.resources[0].synced, fingerprint(todo("theirs")));
}

TEST(SyncEngine, OutcomesOfSentChanges)
{
    const ResourceState agreed{"u1", "/c/u1.ics", "e1", 11};
    struct Outcomes
    {
        const char* name;
        RemoteAction action;
        Outcome outcome;
        std::optional<ResourceState> after;
    };
    const std::vector<Outcomes> table{
        {"update taken", RemoteAction::Update, Outcome::Done, ResourceState{"u1", "/c/u1.ics", "e9", 22}},
        {"update refused by a newer ETag", RemoteAction::Update, Outcome::PreconditionFailed, agreed},
        {"update of a task deleted meanwhile", RemoteAction::Update, Outcome::NotFound, agreed},
        {"no answer", RemoteAction::Update, Outcome::Failed, agreed},
        {"delete taken", RemoteAction::Delete, Outcome::Done, std::nullopt},
        {"delete of a task already gone", RemoteAction::Delete, Outcome::NotFound, std::nullopt},
        {"delete refused by a newer ETag", RemoteAction::Delete, Outcome::PreconditionFailed, agreed},
    };
    for (const Outcomes& row : table) {
        SCOPED_TRACE(row.name);
        CollectionState next{"g", "u", "", {agreed}, ""};
        RemoteOp op{row.action, "u1", "/c/u1.ics", "e1", {}, 22};
        record(next, op, {row.outcome, "e9", ""});
        if (row.after) {
            ASSERT_EQ(next.resources.size(), 1U);
            EXPECT_EQ(next.resources[0], *row.after);
        } else {
            EXPECT_TRUE(next.resources.empty());
        }
    }
}

TEST(SyncEngine, ResourceNamesAreSafePaths)
{
    EXPECT_EQ(hrefFor("/cal/work/", "abc-1.x"), "/cal/work/abc-1.x.ics");
    EXPECT_EQ(urlPath("https://host:8443/cal/work/"), "/cal/work/");
    const std::string odd = hrefFor("/c", "../../etc/passwd?x=1");
    EXPECT_EQ(odd.find("/../"), std::string::npos);
    EXPECT_EQ(odd.find('?'), std::string::npos);
    EXPECT_NE(hrefFor("/c/", "a@b"), hrefFor("/c/", "a b")) << "unsafe characters never make two UIDs share a name";
}

TEST(SyncEngine, FingerprintFollowsTheItemMapping)
{
    ical::VTodo high = todo("a");
    high.priority = 3; // read as High, written back as 1
    ical::VTodo written = high;
    written.priority = 1;
    EXPECT_EQ(fingerprint(high), fingerprint(written));
    EXPECT_NE(fingerprint(todo("a")), fingerprint(todo("a", true)));
}

// A value other than the field's own.
template <typename Field>
void changeAlone(Field& field)
{
    if constexpr (std::is_same_v<Field, bool>) {
        field = !field;
    } else if constexpr (std::is_integral_v<Field>) {
        field = static_cast<Field>(field + 1);
    } else if constexpr (std::is_same_v<Field, std::string>) {
        field += "+";
    } else {
        field[0] = field[0] == 'A' ? 'B' : 'A'; // the font's face name
    }
}

// Which digest each field of the item moves when it alone changes: the calendar's (what other
// programs see), our own property's, or none (the item's identity, which makes its UID).
TEST(SyncEngine, EachSyncedFieldChangedAloneChangesItsDigest)
{
    const model::CToDoItem full = ItemBuilder().everyField();
    const std::map<std::string, std::string> expected = {
        {"id", "none"},
        {"created", "none"},
        {"priority", "calendar"},
        {"title", "calendar"},
        {"message", "calendar"},
        {"inQuickList", "own"},
        {"noteShown", "own"},
        {"noteRect.left", "own"},
        {"noteRect.top", "own"},
        {"noteRect.right", "own"},
        {"noteRect.bottom", "own"},
        {"backgroundColour", "own"},
        {"textColour", "own"},
        {"noteFont.height", "own"},
        {"noteFont.width", "own"},
        {"noteFont.escapement", "own"},
        {"noteFont.orientation", "own"},
        {"noteFont.weight", "own"},
        {"noteFont.italic", "own"},
        {"noteFont.underline", "own"},
        {"noteFont.strikeOut", "own"},
        {"noteFont.charSet", "own"},
        {"noteFont.outPrecision", "own"},
        {"noteFont.clipPrecision", "own"},
        {"noteFont.quality", "own"},
        {"noteFont.pitchAndFamily", "own"},
        {"noteFont.faceName", "own"},
        {"done", "calendar"},
        {"reminder.displayMessage", "own"},
        {"reminder.playSound", "calendar"}, // the alarm's kind
        {"reminder.email", "own"},
        {"reminder.showNote", "own"},
        {"reminder.enabled", "both"}, // the alarm, and with it off, lead and sound go to our own
        {"reminder.dueTime", "calendar"},
        {"reminder.lead", "calendar"}, // the alarm's time
        {"reminder.repeat", "calendar"},
        {"alwaysOnTop", "own"},
    };
    std::vector<std::string> names;
    test::forEachField([&](std::string_view name, const auto&) { names.emplace_back(name); }, full);
    for (const std::string& target : names) {
        model::CToDoItem changed = full;
        test::forEachField(
            [&](std::string_view name, auto& field) {
                if (name == target) {
                    changeAlone(field);
                }
            },
            changed);
        ASSERT_NE(changed, full) << target;
        const bool calendar = fingerprint(changed) != fingerprint(full);
        const bool own = ownPrint(changed) != ownPrint(full);
        const std::string digest = calendar && own ? "both" : calendar ? "calendar" : own ? "own" : "none";
        const auto listed = expected.find(target);
        EXPECT_EQ(digest, listed != expected.end() ? listed->second : "a field this table does not know") << target;
    }
    std::vector<std::string> listedNames;
    for (const auto& entry : expected) {
        listedNames.push_back(entry.first);
    }
    std::ranges::sort(names);
    EXPECT_EQ(names, listedNames);
}

} // namespace
} // namespace quorvalen::sync
