/*
 * Accumulates page count and time through pageDone and derives the texts from these totals on
 * request.
 */
#include "core/print/PrintProgress.h"

#include <algorithm>

namespace quorvalen::print {

void PrintProgress::pageDone(long long milliseconds)
{
    ++m_finished;
    // A negative duration adds no time, though the page still counts as finished.
    m_totalMs += std::max(milliseconds, 0LL);
}

std::string PrintProgress::percentText(int page) const
{
    const long long percent = m_pages > 0 ? static_cast<long long>(page) * 100 / m_pages : 0;
    return std::to_string(percent) + " %";
}

std::string PrintProgress::timeLeftText() const
{
    const long long average = m_finished > 0 ? m_totalMs / m_finished : 0;
    // Both divisions round down: 3 pages in 4000 ms average 1333 ms, so 7 remaining pages give 9
    // seconds.
    const long long seconds = average * std::max(m_pages - m_finished, 0) / 1000;
    // Exactly 60 still reads "60 seconds"; 61 reads "1 minutes, 1 seconds".
    if (seconds > 60)
        return "\"" + std::to_string(seconds / 60) + " minutes, " + std::to_string(seconds % 60) + " seconds\"";
    if (m_pages > 1 && seconds != 0)
        return std::to_string(seconds) + " seconds";
    return {};
}

std::string PrintProgress::statusText(int page) const
{
    return "Page " + std::to_string(page) + " of " + std::to_string(m_pages) + ", " + timeLeftText()
           + " left to end ..";
}

} // namespace quorvalen::print
