#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace quorvalen::platform {

// One submission to a mail server.
struct SmtpJob
{
    std::string server; // smtp://host:port or smtps://host:port
    std::string user;
    std::string password;
    std::string sender;
    std::string recipient;
    std::string text; // the whole message, CRLF lines
};

// Submits jobs one after the other on its own thread with libcurl. The callback runs on that
// thread with an empty text on success, else a description without secrets.
class SmtpWorker
{
public:
    using Done = std::function<void(const std::string& error)>;

    explicit SmtpWorker(Done done);
    ~SmtpWorker();
    SmtpWorker(const SmtpWorker&) = delete;
    SmtpWorker& operator=(const SmtpWorker&) = delete;

    void add(SmtpJob job);

private:
    void run();
    std::string submit(const SmtpJob& job) const;

    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<SmtpJob> m_jobs;
    std::atomic<bool> m_stopping{false};
    std::thread m_thread;
};

} // namespace quorvalen::platform
