#pragma once

#include <string>

#include <QString>

namespace quorvalen::platform {

// Keeps the process from being dumped or traced by other processes of the user once a password
// has come in. It stays so until the process ends: memory the network library freed may still
// hold a copy, and nothing can reach that to clear it.
void guardSecrets();

// Overwrites a password in memory before it goes, so that no copy outlives its use.
void wipe(std::string& secret);
void wipe(QString& secret);

} // namespace quorvalen::platform
