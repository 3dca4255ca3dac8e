#pragma once

#include <string>

namespace quorvalen::print {

// The progress texts of a print job and the estimate of its time left.
class PrintProgress
{
public:
    explicit PrintProgress(int pages)
        : m_pages(pages)
    {}

    // Records that one more page took the given milliseconds.
    void pageDone(long long milliseconds);

    int pages() const { return m_pages; }
    int finished() const { return m_finished; }

    // "%d %%" for page k of the range (1-based).
    std::string percentText(int page) const;
    // The average time per finished page times the pages not yet finished: "\"M minutes, S
    // seconds\"" above a minute, else "S seconds" (empty for 0) when the range has more than
    // one page, else empty.
    std::string timeLeftText() const;
    // "Page %d of %d, %s left to end .."
    std::string statusText(int page) const;

private:
    int m_pages = 0;
    int m_finished = 0;
    long long m_totalMs = 0;
};

} // namespace quorvalen::print
