#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "core/base/Types.h"

namespace quorvalen::settings {
class CAppSettings;
}

namespace quorvalen::tips {

// What the Tip of the Day has to show.
enum class TipState
{
    Tip,       // tip() holds the tip
    NoFile,    // the tips file could not be opened
    ReadError, // the file is open but could not be read at the stored place
    NoTips,    // the file holds no tip line at all
};

// The tips file as the Tip of the Day reads it: one tip line at a time from where the last showing
// stopped, starting again at the top when the file has changed since and after its last tip.
// Lines beginning with a space, a tab, ";" or a line end are skipped; a line longer than
// PieceLength bytes is read in pieces, each counting as a line of its own.
class TipFile
{
public:
    static constexpr std::size_t PieceLength = 999;

    // Opens the file and reads the tip to show first, so the stored place moves on by one tip each
    // time the file is opened, whether or not the tip is shown.
    TipFile(const std::string& path, settings::CAppSettings& settings);
    TipFile(const TipFile&) = delete;
    TipFile& operator=(const TipFile&) = delete;
    // Remembers where the next tip is searched.
    ~TipFile();

    [[nodiscard]] bool isOpen() const { return m_file != nullptr; }
    [[nodiscard]] TipState state() const { return m_state; }
    // The current tip without its line end; empty unless state() is Tip.
    [[nodiscard]] const std::string& tip() const { return m_tip; }
    // Reads the tip after the current one, going round to the first after the last.
    void next();

private:
    struct Closer
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };

    bool seekTo(std::int32_t position);
    // The next line or piece of a line; false at the end of the file.
    bool readPiece(std::string& piece);

    settings::CAppSettings& m_settings;
    std::unique_ptr<std::FILE, Closer> m_file;
    TipState m_state = TipState::NoFile;
    std::string m_tip;
};

// A time as the C library's ctime writes it, in the local time zone and without the line feed:
// "Wed Jun 30 21:49:08 1993". Day and month names are English whatever the locale.
std::string ctimeText(Time time);

} // namespace quorvalen::tips
