// quorvalen_fuzz_make_corpus DIR: writes the seed corpus of the fuzz targets into DIR/group_file,
// DIR/account_file, DIR/archive_text, DIR/item_message and DIR/sync_state, sync_uids, sync_settings. Valid files come
// from the core's own writers; damaged and unusual ones are put together byte by byte. Each file is named after what it
// holds.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/model/AccountFile.h"
#include "core/model/Archive.h"
#include "core/model/FormatTags.h"
#include "core/model/ToDoGroup.h"
#include "core/net/ItemMessage.h"
#include "core/sync/SyncSettings.h"
#include "core/sync/SyncState.h"

namespace {

using namespace quorvalen;
namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

// The first byte of a group-file input picks the layout.
constexpr std::uint8_t Current = 1;
constexpr std::uint8_t Earlier = 0;

// Puts the parts one after another in the order given, with nothing between them; an empty part
// adds nothing. The callers build whole inputs from it, so the order of the arguments is the order
// in the file.
Bytes join(std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const Bytes& part : parts) {
        out.insert(out.end(), part.begin(), part.end());
    }
    return out;
}

// Lets literal bytes stand beside the encoded parts in join(). Braces refuse a narrowing
// conversion, so a value that is not a constant needs a cast first, as the length in utf16() has.
Bytes raw(std::initializer_list<std::uint8_t> bytes)
{
    return bytes;
}

// Uses the core's own writer, so the byte order is the one the core writes.
Bytes dword(std::uint32_t value)
{
    model::ArchiveWriter writer;
    writer.writeDword(value);
    return writer.takeBytes();
}

// The text comes with its length in front, and the writer picks the form of that length: one byte
// up to 254, a longer form from 255 on. For characters without a length use textBytes().
Bytes text(std::string_view value)
{
    model::ArchiveWriter writer;
    writer.writeText(value);
    return writer.takeBytes();
}

// The UTF-16 text form: the marker, the length in code units, the units little-endian.
Bytes utf16(std::u16string_view value)
{
    // The length is a single byte, so value must stay below 255 units: 0xFF there announces a
    // longer length, and the cast would turn 256 into 0. Longer forms are spelled out with raw(),
    // as in "utf16-word-length".
    Bytes out = raw({0xFF, 0xFE, 0xFF, static_cast<std::uint8_t>(value.size())});
    // Units are copied as they are, with no check for pairs, which is what lets the unpaired
    // surrogate seeds through. U+1F600 is two units, D83D and DE00; it counts as 2 in the length
    // and is written as 3D D8 00 DE.
    for (const char16_t unit : value) {
        out.push_back(static_cast<std::uint8_t>(unit & 0xFFU));
        out.push_back(static_cast<std::uint8_t>(unit >> 8U));
    }
    return out;
}

// Takes its own copy, so the caller's bytes stay whole for other seeds. The size must not exceed
// what is there: resize() would add zero bytes instead of cutting.
Bytes cut(Bytes bytes, std::size_t size)
{
    bytes.resize(size);
    return bytes;
}

// An item with its texts, note and reminder filled in. The times are fixed, not read from the
// clock, so that each run writes the same seeds; the due time is 86,400 seconds, one day, after
// the creation time.
model::CToDoItem sampleItem()
{
    model::CToDoItem item(model::NoteDefaults{}, 1'700'000'000);
    item.title = "Call the plumber";
    item.message = "About the kitchen sink.\r\nBefore Friday.";
    item.priority = 3;
    item.inQuickList = true;
    item.noteShown = true;
    item.noteRect = {100, 120, 300, 280};
    item.backgroundColour = 0x00C0FFFF;
    item.alwaysOnTop = true;
    item.reminder.dueTime = 1'700'086'400;
    item.reminder.lead = 900;
    item.reminder.enabled = true;
    item.reminder.showNote = true;
    item.reminder.repeat = 2;
    return item;
}

// Four items are added and one is removed, which leaves three: the sample, one with long and
// non-ASCII texts, and one with empty texts. The same variable is changed between the calls, so
// what is not reset carries over, such as the done mark in the last item.
model::CToDoGroup threeItems()
{
    model::CToDoGroup group;
    model::CToDoItem item = sampleItem();
    group.addItem(item);
    item.title = std::string(300, 't'); // a word length prefix
    // The literal is split because a hex escape takes every hex digit that follows: without the
    // break, the "e" would be read as part of \x9F.
    item.message = "Gr\xC3\xBC\xC3\x9F"
                   "e an \xC3\x85sa";
    item.done = true;
    item.reminder = model::CReminderSpec(0); // default settings, no due date
    group.addItem(item);
    group.addItem(item);
    group.removeItem(2); // a gap in the ids where an item was deleted
    // Title, message and font face are all emptied, so the last record holds texts of length zero
    // among its fixed fields.
    item.title.clear();
    item.message.clear();
    item.noteFont.setFace("");
    group.addItem(item);
    return group;
}

// An item record written field by field, so that texts can be given in any encoded form.
struct RawItem
{
    // The defaults make a plain record, so a seed sets only the field it is about. The three texts
    // are held as encoded bytes and copied unchanged, which allows forms and false lengths that
    // the writer would not produce.
    std::uint32_t id = 1;
    std::uint32_t created = 1'700'000'000;
    Bytes title = text("Raw item");
    Bytes message = text("Put together by hand.");
    Bytes face = text("Sans");
    std::uint32_t due = 0;

    // The order of the calls is the layout itself: nothing in the record marks where a field
    // starts, so one write moved or left out shifts whatever follows it. The record carries
    // neither the layout byte nor the count; groupFile() adds both.
    [[nodiscard]] Bytes record(bool current) const
    {
        model::ArchiveWriter w;
        w.writeDword(id);
        w.writeDword(created);
        w.writeLong(2);
        // The fixed fields before the title take 12 bytes, three values of four bytes each. The
        // texts are joined in from outside the writer, which would otherwise choose their
        // encoding.
        Bytes out = join({w.takeBytes(), title, message});
        model::ArchiveWriter rest;
        rest.writeFlag(false);
        rest.writeFlag(false);
        rest.writeRect({10, 20, 210, 170});
        rest.writeDword(0x0000FFFF);
        rest.writeDword(0);
        rest.writeByte(0); // character set
        rest.writeByte(0); // clip precision
        rest.writeLong(0); // escapement
        // The face name sits in the middle of the font fields, so the writer is emptied here and
        // then used again. This relies on takeBytes() leaving nothing behind; otherwise the flags,
        // rectangle and colours would appear a second time after the face.
        out = join({out, rest.takeBytes(), face});
        rest.writeLong(-13);   // height
        rest.writeByte(0);     // italic
        rest.writeLong(0);     // orientation
        rest.writeByte(0);     // output precision
        rest.writeByte(0);     // pitch and family
        rest.writeByte(0);     // quality
        rest.writeByte(0);     // strike-out
        rest.writeByte(0);     // underline
        rest.writeLong(400);   // weight
        rest.writeLong(0);     // width
        rest.writeFlag(false); // done
        rest.writeDword(due);
        rest.writeLong(0);
        rest.writeFlag(true);
        rest.writeFlag(true);
        // Follows the due time: with the default of 0 the flag is off, with a time set it is on.
        rest.writeFlag(due != 0);
        rest.writeLong(0);
        rest.writeFlag(false);
        // The two layouts differ only in these last two flags; an earlier record ends before them.
        if (current) {
            rest.writeFlag(false); // show note
            rest.writeFlag(false); // always on top
        }
        return join({out, rest.takeBytes()});
    }
};

// The count is written as given and is not compared with the records, so a seed can claim more
// than it holds: "huge-count" announces 0xFFFFFFFF items and brings one.
Bytes groupFile(std::uint8_t layout, std::uint32_t count, std::initializer_list<Bytes> records)
{
    Bytes out = join({raw({layout}), dword(count)});
    for (const Bytes& record : records) {
        out.insert(out.end(), record.begin(), record.end());
    }
    return out;
}

// The layout byte and the format tag are chosen together, so the body fits what the first byte
// says. Seeds that need the two to disagree replace the first byte afterwards.
Bytes groupInput(std::uint8_t layout, const model::CToDoGroup& group)
{
    return join({raw({layout}), group.toBytes(layout == Current ? model::CurrentFormatTag : model::EarlierFormatTag)});
}

// The name becomes the file name inside the target's folder, so it must be unique within its list:
// a second file of that name would overwrite the first.
struct CorpusFile
{
    std::string name;
    Bytes bytes;
};

// Mixes groups written by the core with records from RawItem. The written ones cover both layouts;
// the raw ones carry wrong counts, repeated ids and unusual text forms.
std::vector<CorpusFile> groupFiles()
{
    model::CToDoGroup one;
    one.addItem(sampleItem());
    model::CToDoGroup late;
    model::CToDoItem lateItem = sampleItem();
    // 0xF0000000 is 4,026,531,840, above the 2,147,483,647 where a signed 32-bit time ends in
    // January 2038. The due time below is the largest value the field can hold.
    lateItem.created = 0xF0000000;
    lateItem.reminder.dueTime = 0xFFFFFFFF;
    late.addItem(lateItem);
    // Kept as bytes because several seeds below are made from them, by cutting or by changing the
    // first byte.
    const Bytes oneCurrent = groupInput(Current, one);
    const Bytes oneEarlier = groupInput(Earlier, one);
    const Bytes rawRecord = RawItem{}.record(true);
    // Wraps the given title bytes in an otherwise ordinary record with a correct count of 1, so
    // that the title is the only unusual part. withFace does the same for the font face.
    const auto withTitle = [](Bytes title) {
        RawItem item;
        item.title = std::move(title);
        return groupFile(Current, 1, {item.record(true)});
    };
    const auto withFace = [](Bytes face) {
        RawItem item;
        item.face = std::move(face);
        return groupFile(Current, 1, {item.record(true)});
    };
    RawItem seven;
    seven.id = 7;
    RawItem zero;
    zero.id = 0;
    // The cut in "truncated-in-title" keeps 23 bytes: 1 for the layout, 4 for the count, 12 of
    // fixed fields, then the title's length byte and "Call ". "cut-short-after-first-item" ends 40
    // bytes into the second record: 12 fixed, 3 for the length and 25 letters of the 300. In
    // "face-name-cut-inside-utf8", 30 letters come before two characters of two bytes, so a limit
    // of 31 bytes falls inside the first of them.
    return {
        {"current-empty", groupInput(Current, model::CToDoGroup())},
        {"earlier-empty", groupInput(Earlier, model::CToDoGroup())},
        {"current-one-item", oneCurrent},
        {"earlier-one-item", oneEarlier},
        {"current-three-items", groupInput(Current, threeItems())},
        {"earlier-three-items", groupInput(Earlier, threeItems())},
        {"current-dates-after-2038", groupInput(Current, late)},
        {"current-file-read-as-earlier", join({raw({Earlier}), Bytes(oneCurrent.begin() + 1, oneCurrent.end())})},
        {"earlier-file-read-as-current", join({raw({Current}), Bytes(oneEarlier.begin() + 1, oneEarlier.end())})},
        {"truncated-count", raw({Current, 0x01, 0x00})},
        {"truncated-in-title", cut(oneCurrent, 1 + 4 + 12 + 6)},
        {"truncated-in-reminder", cut(oneCurrent, oneCurrent.size() - 10)},
        {"huge-count", groupFile(Current, 0xFFFFFFFF, {rawRecord})},
        {"count-beyond-data", groupFile(Current, 3, {rawRecord})},
        {"cut-short-after-first-item", cut(groupInput(Current, threeItems()), oneCurrent.size() + 40)},
        {"trailing-bytes", join({groupFile(Current, 1, {rawRecord}), raw({0xDE, 0xAD, 0xBE, 0xEF})})},
        {"duplicate-and-zero-ids", groupFile(Current, 3, {seven.record(true), seven.record(true), zero.record(true)})},
        {"utf16-title", withTitle(utf16(u"Gr\u00FC\u00DFe \U0001F600"))},
        {"utf16-unpaired-surrogate", withTitle(utf16(u"a\xD800z\xDC00"))},
        {"utf16-repeated-marker", withTitle(join({raw({0xFF, 0xFE, 0xFF}), utf16(u"twice")}))},
        {"word-length-short-title", withTitle(raw({0xFF, 0x05, 0x00, 'S', 'h', 'o', 'r', 't'}))},
        {"dword-length-short-title",
         withTitle(raw({0xFF, 0xFF, 0xFF, 0x05, 0x00, 0x00, 0x00, 'S', 'h', 'o', 'r', 't'}))},
        {"huge-dword-length-title", withTitle(raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}))},
        {"huge-utf16-length-title", withTitle(raw({0xFF, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}))},
        {"long-face-name", withFace(text(std::string(40, 'F')))},
        {"face-name-cut-inside-utf8", withFace(text(std::string(30, 'F') + "\xC3\xA9\xC3\xA9"))},
    };
}

// An account file is the format tag followed by the folder path, both as texts with a length. The
// seeds damage or re-encode one of the two and leave the other readable where they can.
std::vector<CorpusFile> accountFiles()
{
    // Only text to store; the folder is not opened and need not exist.
    const std::string folder = "/home/user/.local/share/Kestrin/Quorvalen/Work";
    const Bytes current = model::accountFileBytes(model::CurrentFormatTag, folder);
    // "truncated-path" loses its last 5 bytes, which are "/Work", while the length in front still
    // counts them. In "dword-length-tag" the 38 is the length of the tag, a GUID of 36 characters
    // and two braces; it must change if the tag's length does.
    return {
        {"current", current},
        {"earlier", model::accountFileBytes(model::EarlierFormatTag, folder)},
        {"empty", {}},
        {"tag-only", text(model::CurrentFormatTag)},
        {"truncated-path", cut(current, current.size() - 5)},
        {"unknown-tag", model::accountFileBytes("{00000000-0000-0000-0000-000000000000}", folder)},
        {"utf16-path", join({text(model::CurrentFormatTag), utf16(u"/home/\u00E5sa/Quorvalen/Arbeit")})},
        {"word-length-path", model::accountFileBytes(model::CurrentFormatTag, "/data/" + std::string(300, 'p'))},
        {"dword-length-tag",
         join({raw({0xFF, 0xFF, 0xFF, 38, 0, 0, 0}),
               Bytes(model::CurrentFormatTag.begin(), model::CurrentFormatTag.end()),
               text(folder)})},
        {"huge-length-path", join({text(model::CurrentFormatTag), raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF})})},
        {"trailing-bytes", join({current, raw({0x00, 0x01, 0x02})})},
    };
}

// These inputs are bare texts in a row, with no layout byte or tag before them. 254 and 255
// letters lie on either side of the change from a one-byte length to a word length, and the text
// after the long one shows whether reading goes on at the right place. "word-length-beyond-data"
// claims 256 bytes (00 01, low byte first) and holds two.
std::vector<CorpusFile> archiveTexts()
{
    return {
        {"byte-lengths", join({text(""), text("a"), text(std::string(254, 'b'))})},
        {"word-length", join({text(std::string(255, 'w')), text("after")})},
        {"dword-length-short", raw({0xFF, 0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 'o', 'k'})},
        {"utf16-texts", join({utf16(u"Gr\u00FC\u00DFe"), utf16(u"\U0001F600"), utf16(u"")})},
        {"utf16-unpaired-surrogates", join({utf16(u"\xDC00x"), utf16(u"y\xD800")})},
        {"utf16-repeated-marker", join({raw({0xFF, 0xFE, 0xFF, 0xFF, 0xFE, 0xFF}), utf16(u"thrice")})},
        {"utf16-word-length", join({raw({0xFF, 0xFE, 0xFF, 0xFF, 0x02, 0x00}), raw({'h', 0, 'i', 0})})},
        {"utf16-length-beyond-data", raw({0xFF, 0xFE, 0xFF, 0x09, 'h', 0, 'i', 0})},
        {"marker-then-end", raw({0xFF, 0xFE, 0xFF})},
        {"huge-dword-length", raw({0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 'x'})},
        {"word-length-beyond-data", raw({0xFF, 0x00, 0x01, 'x', 'y'})},
    };
}

// Starts from one complete offer and derives the answer, the cut and the trailing bytes from it,
// so these seeds differ from a readable message in one respect each.
std::vector<CorpusFile> itemMessages()
{
    net::CItemMessage offer;
    offer.senderComputer = "desk";
    offer.senderAddress = "192.168.1.20";
    offer.senderUser = "mia";
    offer.group = "Work";
    offer.item = sampleItem();
    // Copied after the offer is filled in, so the answer repeats its sender, group and item and
    // differs only in the two fields set next.
    net::CItemMessage answer = offer;
    answer.reply = 1;
    answer.accepted = 0;
    Bytes offerBytes = net::encodeItemMessage(offer);
    // This local hides the function cut() for the rest of the body, so the shortening is done with
    // resize() directly.
    Bytes cut = offerBytes;
    cut.resize(cut.size() / 2);
    // encodeItemMessage() takes no format, so the earlier form is joined by hand. The item below
    // must be serialized with the earlier format tag to match this stream tag.
    Bytes earlier = join({text(std::string(net::EarlierStreamTag)), dword(0x00010000)});
    model::ArchiveWriter item;
    offer.item.serialize(item, model::EarlierFormatTag);
    earlier = join({earlier, item.takeBytes(), text("Work"), text("desk"), text("mia"), text("desk")});
    return {
        {"offer", offerBytes},
        {"rejected-answer", net::encodeItemMessage(answer)},
        {"earlier-tag", earlier},
        {"cut-in-half", cut},
        {"unknown-tag", join({text("{00000000-0000-0000-0000-000000000000}"), dword(0x00010000)})},
        {"trailing-bytes", join({offerBytes, raw({1, 2, 3})})},
    };
}

// One byte per character with no length in front, unlike text(), for the line-based sync files.
// The parameter hides that function here.
Bytes textBytes(std::string_view text)
{
    return {text.begin(), text.end()};
}

// A state file is lines of tab-separated fields: C opens a collection, R adds a resource to it and
// E ends the file. The handwritten seeds break one rule each, such as an R line before any C line.
std::vector<CorpusFile> syncStates()
{
    sync::SyncState state;
    state.home = "http://127.0.0.1:5232/me/";
    // The second resource has an empty UID and a fingerprint of 0, so the seed also holds the
    // smallest values of those fields.
    state.collections.push_back({"Work",
                                 "http://127.0.0.1:5232/me/work/",
                                 "http://radicale.org/ns/sync/1",
                                 {{"u1@x", "/me/work/u1.ics", "\"e1\"", 0x1234}, {"", "/me/work/ev.ics", "e", 0}}});
    // A tab separates fields and a percent sign starts an escape, so this name can come back
    // unchanged only when both are escaped. The collection has no resources.
    state.collections.push_back({"Home\t%", "http://127.0.0.1:5232/me/home/", "", {}});
    const std::string good = sync::writeState(state);
    // Dropping two characters from the good text removes exactly the closing "E" and its line
    // break, so each remaining line is still whole.
    return {
        {"two-collections", textBytes(good)},
        {"empty-state", textBytes(sync::writeState({}))},
        {"no-end-mark", textBytes(good.substr(0, good.size() - 2))},
        {"cut-inside-a-line", textBytes(good.substr(0, good.size() / 2))},
        {"broken-escape", textBytes("quorvalen-sync-state\t1\nC\tW\tu\t%4\nE\n")},
        {"resource-first", textBytes("quorvalen-sync-state\t1\nR\tu\th\te\t1\nE\n")},
        {"fingerprint-too-long", textBytes("quorvalen-sync-state\t1\nC\tW\tu\t\nR\tu\th\te\t1FFFFFFFFFFFFFFFF\nE\n")},
        {"lines-after-end", textBytes(good + "C\tX\tu\t\n")},
    };
}

// The good text ends with a line break, so lines added to it stand on their own.
std::vector<CorpusFile> syncUids()
{
    sync::ItemUids uids;
    uids.set("Work", 1, 1700000000, "a@x");
    // The line break and the percent sign must be escaped to survive, and the creation time is
    // negative.
    uids.set("Home\n", 2, -5, "b%@x");
    const std::string good = sync::writeUids(uids);
    // "WORK" with id 1 is the same item as "Work" with id 1, since group names are compared
    // without case. Among the damaged lines, 4294967296 is one more than a 32-bit id can hold, one
    // line has an empty UID, and the last stops before its UID field.
    return {
        {"two-entries", textBytes(good)},
        {"same-item-twice", textBytes(good + "WORK\t1\t1700000001\tc@x\n")},
        {"damaged-lines", textBytes(good + "Work\tx\t1\tz\nWork\t4294967296\t1\tz\nWork\t3\t3\t\nWork\t4\t4")},
        {"wrong-header", textBytes("quorvalen-sync-uids\t2\nWork\t1\t1\ta\n")},
    };
}

// The good file has a server and a chosen collection below it. Most other seeds add a line to it
// that conflicts with one of these.
std::vector<CorpusFile> syncSettingsFiles()
{
    sync::SyncSettings settings;
    settings.server = "http://127.0.0.1:5232/";
    settings.user = "me";
    settings.intervalMinutes = 15;
    settings.onChange = true;
    settings.skippedGroups = {"Private", "Phone\tOnly"};
    settings.chosenCollections = {{"Errands", "http://127.0.0.1:5232/me/shopping/"}};
    const std::string good = sync::writeSettings(settings);
    // In "collection-before-server" the collection is named before there is a server to compare it
    // with, and the two addresses differ in letter case and in the port, 443 being the default for
    // https. "collection-same-twice" gives a second group the address that "Errands" already has.
    return {
        {"all-settings", textBytes(good)},
        {"collection-before-server",
         textBytes("collection\tA\thttps://dav.example/a/\nserver\thttps://DAV.example:443/\n")},
        {"collection-elsewhere", textBytes(good + "collection\tB\thttp://evil.example:5232/b/\n")},
        {"collection-same-twice", textBytes(good + "collection\tB\thttp://127.0.0.1:5232/me/shopping/\n")},
        {"damaged-lines", textBytes("interval\t99999999999\non-change\nskip\t%zz\ncollection\tA\nuser\tbob\r\n")},
    };
}

// Stops at the first file that cannot be written and names it. Files of the same name are
// replaced; others already in the folder stay.
bool writeAll(const fs::path& folder, const std::vector<CorpusFile>& files)
{
    std::error_code error;
    // The error is not looked at: an existing folder is fine, and when the folder could not be
    // made, opening the first file in it fails and is reported below.
    fs::create_directories(folder, error);
    for (const CorpusFile& file : files) {
        std::ofstream out(folder / file.name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(file.bytes.data()), static_cast<std::streamsize>(file.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "cannot write %s\n", (folder / file.name).c_str());
            return false;
        }
    }
    return true;
}

} // namespace

// Exits with 0 when the whole corpus is written, 1 when a file fails and 2 for a wrong call.
int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
        return 2;
    }
    const fs::path root = argv[1];
    // The && chain ends at the first failing folder, so later ones are not written then. Each
    // folder holds the seeds for one input format and must not be mixed with another.
    const bool written = writeAll(root / "group_file", groupFiles()) && writeAll(root / "account_file", accountFiles())
                         && writeAll(root / "archive_text", archiveTexts())
                         && writeAll(root / "item_message", itemMessages())
                         && writeAll(root / "sync_state", syncStates()) && writeAll(root / "sync_uids", syncUids())
                         && writeAll(root / "sync_settings", syncSettingsFiles());
    return written ? 0 : 1;
}
