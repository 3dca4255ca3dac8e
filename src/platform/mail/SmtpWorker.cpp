#include "platform/mail/SmtpWorker.h"

#include <atomic>
#include <cstdlib>
#include <cstring>

#include <curl/curl.h>

#include "platform/mail/SmtpTls.h"

namespace quorvalen::platform {

namespace {

struct Upload
{
    // Only a reference: the job's text has to stay alive and unchanged until the transfer ends.
    const std::string& text;
    std::size_t offset = 0;
};

// Hands libcurl the next piece of the text; returning 0 tells it the upload is complete. With a
// 16384-byte buffer, a text of 40000 bytes goes out as 16384, 16384, 7232 and then 0.
std::size_t readUpload(char* buffer, std::size_t size, std::size_t count, void* user)
{
    auto* upload = static_cast<Upload*>(user);
    const std::size_t room = size * count;
    const std::size_t left = upload->text.size() - upload->offset;
    const std::size_t length = left < room ? left : room;
    std::memcpy(buffer, upload->text.data() + upload->offset, length);
    upload->offset += length;
    return length;
}

// Asks libcurl to give up as soon as the program is ending.
int checkStop(void* user, curl_off_t /*dltotal*/, curl_off_t /*dlnow*/, curl_off_t /*ultotal*/, curl_off_t /*ulnow*/)
{
    return static_cast<const std::atomic<bool>*>(user)->load() ? 1 : 0;
}

} // namespace

// The thread is the last member, so the mutex, queue and flag that run() uses exist before it
// starts.
SmtpWorker::SmtpWorker(Done done)
    : m_done(std::move(done))
    , m_thread([this] { run(); })
{}

SmtpWorker::~SmtpWorker()
{
    {
        // Without the lock the flag could be set between the thread's check and its sleep; the
        // wake-up would be lost and join() would wait forever. Jobs still queued are dropped
        // without a callback.
        const std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_jobs.clear();
    }
    m_wake.notify_all();
    m_thread.join();
}

void SmtpWorker::add(SmtpJob job)
{
    {
        const std::lock_guard lock(m_mutex);
        m_jobs.push_back(std::move(job));
    }
    m_wake.notify_one();
}

void SmtpWorker::run()
{
    for (;;) {
        SmtpJob job;
        {
            std::unique_lock lock(m_mutex);
            // The condition also catches jobs added during a transfer, when nobody was waiting for
            // the notification.
            m_wake.wait(lock, [this] { return m_stopping || !m_jobs.empty(); });
            if (m_stopping) {
                return;
            }
            job = std::move(m_jobs.front());
            m_jobs.pop_front();
        }
        // Runs with the lock released, so add() does not wait for a slow server.
        const std::string error = submit(job);
        m_done(error);
    }
}

std::string SmtpWorker::submit(const SmtpJob& job) const
{
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        return "the mail library could not start";
    }
    Upload upload{job.text};
    const std::string from = "<" + job.sender + ">";
    const std::string to = "<" + job.recipient + ">";
    curl_slist* recipients = curl_slist_append(nullptr, to.c_str());
    curl_easy_setopt(curl, CURLOPT_URL, job.server.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "smtp,smtps");
    // smtps:// is encrypted from the start. With smtp://, STARTTLS is required for a login or a host
    // elsewhere: a server (or anything on the way that strips STARTTLS from its answer) must never see
    // the password or the mail in clear text. Only a plain local relay may go without it.
    const bool login = !job.user.empty() || !job.password.empty();
    const bool tlsRequired = smtpRequiresTls(job.server, login);
    curl_easy_setopt(curl, CURLOPT_USE_SSL, static_cast<long>(tlsRequired ? CURLUSESSL_ALL : CURLUSESSL_TRY));
    // The usual OpenSSL override of the trusted certificates, for a server with a private authority.
    if (const char* authorities = std::getenv("SSL_CERT_FILE"); authorities != nullptr && *authorities != '\0') {
        curl_easy_setopt(curl, CURLOPT_CAINFO, authorities);
    }
    if (!job.user.empty()) {
        curl_easy_setopt(curl, CURLOPT_USERNAME, job.user.c_str());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, job.password.c_str());
    }
    curl_easy_setopt(curl, CURLOPT_MAIL_FROM, from.c_str());
    curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
    curl_easy_setopt(curl, CURLOPT_READFUNCTION, readUpload);
    curl_easy_setopt(curl, CURLOPT_READDATA, &upload);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, 30L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT, 120L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, checkStop);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &m_stopping);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    const CURLcode result = curl_easy_perform(curl);
    curl_slist_free_all(recipients);
    curl_easy_cleanup(curl);
    if (result == CURLE_USE_SSL_FAILED) {
        return "the server offers no encryption (STARTTLS), so neither the login nor the mail went to it";
    }
    return result == CURLE_OK ? std::string() : std::string(curl_easy_strerror(result));
}

} // namespace quorvalen::platform
