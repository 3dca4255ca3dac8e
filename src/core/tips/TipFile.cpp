#include "core/tips/TipFile.h"

#include <array>
#include <chrono>
#include <filesystem>
#include <limits>
#include <optional>

#include "core/base/LocalTime.h"
#include "core/settings/AppSettings.h"

namespace quorvalen::tips {

namespace {

std::optional<Time> modificationTime(const std::string& path)
{
    std::error_code error;
    const auto written = std::filesystem::last_write_time(path, error);
    if (error) {
        return std::nullopt;
    }
    const auto system = std::chrono::file_clock::to_sys(written);
    return std::chrono::duration_cast<std::chrono::seconds>(system.time_since_epoch()).count();
}

bool isTipLine(const std::string& piece)
{
    // A line that begins with a carriage return is a blank line of a file written on Windows.
    const char first = piece.front();
    return first != ' ' && first != '\t' && first != '\n' && first != '\r' && first != ';';
}

std::string withoutLineEnd(std::string piece)
{
    while (!piece.empty() && (piece.back() == '\n' || piece.back() == '\r')) {
        piece.pop_back();
    }
    return piece;
}

// How many bytes at the end of a full piece belong to a UTF-8 character that goes on in the next
// piece; such a piece ends before that character, so no piece shows half of one.
std::size_t splitCharacterLength(const std::string& piece)
{
    const std::size_t size = piece.size();
    for (std::size_t back = 1; back <= 3 && back <= size; ++back) {
        const auto byte = static_cast<unsigned char>(piece[size - back]);
        if ((byte & 0xC0U) == 0x80U) {
            continue; // a continuation byte: look further back for the lead byte
        }
        const std::size_t length = byte >= 0xF0U ? 4 : byte >= 0xE0U ? 3 : byte >= 0xC0U ? 2 : 1;
        return length > back && back < size ? back : 0;
    }
    return 0;
}

} // namespace

TipFile::TipFile(const std::string& path, settings::CAppSettings& settings)
    : m_settings(settings)
    , m_file(std::fopen(path.c_str(), "rb"))
{
    if (!m_file) {
        return;
    }
    // A changed file starts from its first tip again.
    std::int32_t position = m_settings.get<settings::Setting::TipFilePos>();
    const std::string stamp = ctimeText(modificationTime(path).value_or(0));
    if (stamp != m_settings.get<settings::Setting::TipTimeStamp>()) {
        m_settings.set<settings::Setting::TipTimeStamp>(stamp);
        position = 0;
    }
    if (seekTo(position)) {
        next();
    } else {
        m_state = TipState::ReadError;
    }
}

TipFile::~TipFile()
{
    if (!m_file) {
        return;
    }
    const long position = std::ftell(m_file.get());
    const bool fits = position >= 0 && position <= std::numeric_limits<std::int32_t>::max();
    m_settings.set<settings::Setting::TipFilePos>(fits ? static_cast<std::int32_t>(position) : 0);
}

bool TipFile::seekTo(std::int32_t position)
{
    // A place past the end is fine: reading then goes round to the top.
    return position >= 0 && std::fseek(m_file.get(), position, SEEK_SET) == 0;
}

void TipFile::next()
{
    if (!m_file) {
        return;
    }
    m_tip.clear();
    // Going round once more than the file is long ends the search in a file without tips.
    bool wentRound = false;
    std::string piece;
    while (true) {
        if (readPiece(piece)) {
            if (isTipLine(piece)) {
                m_tip = withoutLineEnd(std::move(piece));
                m_state = TipState::Tip;
                return;
            }
            continue;
        }
        if (std::ferror(m_file.get()) != 0 || std::fseek(m_file.get(), 0, SEEK_SET) != 0) {
            m_state = TipState::ReadError;
            return;
        }
        if (wentRound) {
            m_state = TipState::NoTips;
            return;
        }
        wentRound = true;
    }
}

bool TipFile::readPiece(std::string& piece)
{
    piece.clear();
    int c = 0;
    while (piece.size() < PieceLength && (c = std::fgetc(m_file.get())) != EOF) {
        piece.push_back(static_cast<char>(c));
        if (c == '\n') {
            return true;
        }
    }
    if (piece.size() == PieceLength) {
        if (const std::size_t split = splitCharacterLength(piece); split != 0) {
            piece.resize(piece.size() - split);
            std::fseek(m_file.get(), -static_cast<long>(split), SEEK_CUR);
        }
    }
    return !piece.empty();
}

std::string ctimeText(Time time)
{
    static constexpr std::array<const char*, 7> Days = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr std::array<const char*, 12> Months = {
        "Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    const std::optional<LocalDateTime> local = localDateTime(time);
    if (!local) {
        return {};
    }
    using namespace std::chrono;
    const year_month_day date{
        year{local->year}, month{static_cast<unsigned>(local->month)}, day{static_cast<unsigned>(local->day)}};
    const unsigned weekday = std::chrono::weekday{sys_days{date}}.c_encoding();
    std::array<char, 64> text{};
    std::snprintf(text.data(),
                  text.size(),
                  "%s %s %2d %02d:%02d:%02d %d",
                  Days.at(weekday),
                  Months.at(static_cast<std::size_t>(local->month - 1)),
                  local->day,
                  local->hour,
                  local->minute,
                  local->second,
                  local->year);
    return text.data();
}

} // namespace quorvalen::tips
