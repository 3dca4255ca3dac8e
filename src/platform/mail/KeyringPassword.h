#pragma once

#include <optional>

#include <QString>

namespace quorvalen::platform {

// The keyring service under which the program keeps its passwords.
QString keyringService();

enum class KeyringStatus
{
    Found,
    Missing, // the keyring works but holds no such entry
    Failed,  // no keyring, a locked one, or a refusal
};

struct KeyringRead
{
    KeyringStatus status = KeyringStatus::Failed;
    QString password;
    QString error; // never with the password
};

// A password of the desktop's keyring, waiting for the keyring to answer (an event loop runs
// meanwhile). Never falls back to a file in plain text.
KeyringRead readKeyringPassword(const QString& key);
// Nothing on success, else why not (never with the password).
std::optional<QString> storeKeyringPassword(const QString& key, const QString& password);

} // namespace quorvalen::platform
