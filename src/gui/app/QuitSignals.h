#pragma once

#include <array>
#include <csignal>

#include <QObject>

class QSocketNotifier;

namespace quorvalen::gui {

// Turns SIGTERM, SIGINT and SIGHUP into quitRequested(), so that the program ends as Exit ends it
// (the account saved and remembered) instead of dying with its unsaved changes. The signal handler
// only writes a byte to a socket pair; everything else runs on the event loop. One at a time.
class QuitSignals final : public QObject
{
    Q_OBJECT

public:
    static constexpr std::size_t SignalCount = 3;

    explicit QuitSignals(QObject* parent = nullptr);
    // Puts the handlers that were there before back.
    ~QuitSignals() override;

    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;

    // False when the socket pair could not be made; the signals then end the program as before.
    [[nodiscard]] bool isWatching() const { return m_notifier != nullptr; }

signals:
    void quitRequested();

private:
    void onReadable();

    std::array<int, 2> m_sockets{-1, -1}; // read end, write end
    QSocketNotifier* m_notifier = nullptr;
    std::array<struct sigaction, SignalCount> m_previous{}; // restored when this goes
};

} // namespace quorvalen::gui
