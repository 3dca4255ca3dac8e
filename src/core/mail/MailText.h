#pragma once

#include <string>
#include <string_view>

namespace quorvalen::mail {

// Every line break (CRLF, a lone LF or a lone CR) as CRLF.
[[nodiscard]] std::string withCrlf(std::string_view text);

// True when the text is printable ASCII only (no control characters, nothing above 0x7E).
[[nodiscard]] bool isPrintableAscii(std::string_view text);

// Base64 of the bytes, without line breaks.
[[nodiscard]] std::string base64(std::string_view bytes);

} // namespace quorvalen::mail
