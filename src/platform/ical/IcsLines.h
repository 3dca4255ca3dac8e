#pragma once

// Calendar text as content lines, so that a change rewrites only its own lines and leaves every
// other byte, folding and line end of the text as it was.

#include <cstddef>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace quorvalen::ical::lines {

// One content line as it stands in the text: its bytes with any folded continuation and line end.
struct ContentLine
{
    std::string_view raw;
    std::string name;  // upper case
    std::string value; // unfolded, for BEGIN, END and UID
};

[[nodiscard]] std::vector<ContentLine> contentLines(std::string_view text);

// Where one to-do sits among the lines.
struct TodoBlock
{
    std::size_t begin = 0;                                   // BEGIN:VTODO
    std::size_t end = 0;                                     // END:VTODO
    std::vector<std::size_t> properties;                     // its own lines
    std::vector<std::pair<std::size_t, std::size_t>> alarms; // BEGIN..END:VALARM
    std::size_t firstChild = 0;                              // where its components start (or end)
    std::string uid;
    bool occurrence = false; // has a RECURRENCE-ID
};

[[nodiscard]] std::vector<TodoBlock> todoBlocks(const std::vector<ContentLine>& lines);
// As libical's side picks it: the series of that UID, else its first to-do, else the first.
[[nodiscard]] const TodoBlock* blockToUpdate(const std::vector<TodoBlock>& blocks, const std::string& uid);

// The edits of one to-do's lines: lines dropped, and text put in their place.
class Splice
{
public:
    Splice(const std::vector<ContentLine>& lines, const TodoBlock& block, std::string lineEnd);

    // The property's lines give way to text (libical's, possibly empty), put where the first was
    // (a new property goes before the to-do's components).
    void replace(std::string_view name, const std::string& text);
    // The alarm blocks given (places among the to-do's alarms) give way to text.
    void replaceAlarms(const std::vector<std::size_t>& alarms, const std::string& text);
    [[nodiscard]] std::string text() const;

private:
    // libical ends lines with CRLF; a text written with bare line feeds keeps them.
    [[nodiscard]] std::string withLineEnds(const std::string& text) const;

    const std::vector<ContentLine>& m_lines;
    const TodoBlock& m_block;
    std::string m_lineEnd;
    std::vector<bool> m_dropped;
    std::map<std::size_t, std::string> m_properties;
    std::map<std::size_t, std::string> m_components;
};

} // namespace quorvalen::ical::lines
