#include "platform/ical/IcsLines.h"

namespace quorvalen::ical::lines {

namespace {

std::string upper(std::string_view text)
{
    std::string out(text);
    for (char& c : out) {
        c = (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
    }
    return out;
}

} // namespace

// The first pass joins a folded line to the one before by lengthening its view, which works
// because both are adjacent in the text. The second unfolds a copy to read name and value.
// "SUMMARY:ab\r\n cd\r\n" gives one raw view of 17 bytes, unfolded to "SUMMARY:abcd".
std::vector<ContentLine> contentLines(std::string_view text)
{
    std::vector<ContentLine> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        end = end == std::string_view::npos ? text.size() : end + 1;
        const std::string_view physical = text.substr(start, end - start);
        if (!lines.empty() && (physical[0] == ' ' || physical[0] == '\t')) {
            ContentLine& last = lines.back();
            last.raw = std::string_view(last.raw.data(), last.raw.size() + physical.size());
        } else {
            lines.push_back({physical, {}, {}});
        }
        start = end;
    }
    for (ContentLine& line : lines) {
        std::string unfolded;
        for (std::size_t i = 0; i < line.raw.size(); ++i) {
            const char c = line.raw[i];
            if (c == '\n') {
                ++i; // the blank that starts a continuation, or nothing at the end
                continue;
            }
            if (c != '\r') {
                unfolded += c;
            }
        }
        const std::size_t nameEnd = unfolded.find_first_of(";:");
        line.name = upper(unfolded.substr(0, nameEnd));
        const std::size_t colon = unfolded.find(':');
        // Component names are compared without regard to case, so their values are raised too; a
        // UID is compared exactly and keeps its case.
        if (line.name == "BEGIN" || line.name == "END") {
            line.value = colon == std::string::npos ? "" : upper(unfolded.substr(colon + 1));
        } else if (line.name == "UID") {
            line.value = colon == std::string::npos ? "" : unfolded.substr(colon + 1);
        }
    }
    return lines;
}

std::vector<TodoBlock> todoBlocks(const std::vector<ContentLine>& lines)
{
    std::vector<TodoBlock> blocks;
    std::vector<std::size_t> open; // blocks being read, innermost last
    int depthInTodo = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const ContentLine& line = lines[i];
        if (line.name == "BEGIN" && line.value == "VTODO" && open.empty()) {
            blocks.push_back({});
            blocks.back().begin = i;
            open.push_back(blocks.size() - 1);
            depthInTodo = 0;
            continue;
        }
        if (open.empty()) {
            continue;
        }
        TodoBlock& block = blocks[open.back()];
        // Depth counts components inside the to-do, so properties of an alarm are not taken for
        // its own, and only direct VALARM children are listed.
        if (line.name == "BEGIN") {
            if (depthInTodo == 0) {
                block.firstChild = block.firstChild == 0 ? i : block.firstChild;
                if (line.value == "VALARM") {
                    block.alarms.push_back({i, i});
                }
            }
            ++depthInTodo;
        } else if (line.name == "END" && depthInTodo > 0) {
            if (--depthInTodo == 0 && line.value == "VALARM" && !block.alarms.empty()) {
                block.alarms.back().second = i;
            }
        } else if (line.name == "END" && line.value == "VTODO") {
            block.end = i;
            block.firstChild = block.firstChild == 0 ? i : block.firstChild;
            open.pop_back();
        } else if (depthInTodo == 0) {
            block.properties.push_back(i);
            block.uid = line.name == "UID" ? line.value : block.uid;
            block.occurrence = block.occurrence || line.name == "RECURRENCE-ID";
        }
    }
    // A to-do whose END never came still has end 0 and is no place to edit.
    std::erase_if(blocks, [](const TodoBlock& block) { return block.end == 0; });
    return blocks;
}

const TodoBlock* blockToUpdate(const std::vector<TodoBlock>& blocks, const std::string& uid)
{
    const TodoBlock* sameUid = nullptr;
    for (const TodoBlock& block : blocks) {
        if (block.uid == uid) {
            if (!block.occurrence) {
                return &block;
            }
            sameUid = sameUid != nullptr ? sameUid : &block;
        }
    }
    return sameUid != nullptr ? sameUid : (blocks.empty() ? nullptr : &blocks.front());
}

Splice::Splice(const std::vector<ContentLine>& lines, const TodoBlock& block, std::string lineEnd)
    : m_lines(lines)
    , m_block(block)
    , m_lineEnd(std::move(lineEnd))
    , m_dropped(lines.size(), false)
{}

// Text is keyed by the line it goes before, and text() visits dropped lines too, so a replacement
// appears where the old line stood. Appending lets several new properties share firstChild in call
// order. Empty text just removes the property. name must be upper case.
void Splice::replace(std::string_view name, const std::string& text)
{
    std::size_t at = m_block.firstChild;
    bool found = false;
    for (const std::size_t i : m_block.properties) {
        if (m_lines[i].name == name && !m_dropped[i]) {
            at = found ? at : i;
            found = true;
            m_dropped[i] = true;
        }
    }
    m_properties[at] += withLineEnds(text);
}

void Splice::replaceAlarms(const std::vector<std::size_t>& alarms, const std::string& text)
{
    std::size_t at = m_block.end;
    bool first = true;
    for (const std::size_t alarm : alarms) {
        // A damaged text can hold alarms libical sees and these lines do not.
        if (alarm >= m_block.alarms.size()) {
            continue;
        }
        const auto [from, to] = m_block.alarms[alarm];
        at = first ? from : at;
        first = false;
        for (std::size_t i = from; i <= to; ++i) {
            m_dropped[i] = true;
        }
    }
    m_components[at] += withLineEnds(text);
}

std::string Splice::text() const
{
    std::string out;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        // Properties come before the components of a to-do.
        for (const auto* inserted : {&m_properties, &m_components}) {
            if (const auto put = inserted->find(i); put != inserted->end()) {
                out += put->second;
            }
        }
        if (!m_dropped[i]) {
            out += m_lines[i].raw;
        }
    }
    return out;
}

std::string Splice::withLineEnds(const std::string& text) const
{
    if (m_lineEnd == "\r\n") {
        return text;
    }
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Only a CR directly before an LF goes; a lone CR is content and stays.
        if (!(text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')) {
            out += text[i];
        }
    }
    return out;
}

} // namespace quorvalen::ical::lines
