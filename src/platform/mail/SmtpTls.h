#pragma once

#include <string>

namespace quorvalen::platform {

// Whether a submission to `server` (smtp:// or smtps://) must be encrypted. A login is never sent
// in clear text, and mail leaves this computer only encrypted; a plain local relay on loopback
// without a login may stay plain.
bool smtpRequiresTls(const std::string& server, bool withLogin);

} // namespace quorvalen::platform
