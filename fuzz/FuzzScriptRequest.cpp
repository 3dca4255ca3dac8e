// Fuzz target fuzz_script_request: what a command line sends the running program (a header line,
// then the payload), and what the program answers, as each side reads it. Nothing may crash or
// hang, and whatever is read whole is written back to the same bytes.

#include <optional>

#include <QByteArray>

#include "FuzzCheck.h"
#include "cli/ScriptRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)); // NOLINT: bytes
    const qsizetype lineEnd = bytes.indexOf('\n');
    if (lineEnd >= 0 && lineEnd < cli::MaxScriptHeaderBytes) {
        const std::optional<qsizetype> payloadSize = cli::scriptPayloadSize(bytes.first(lineEnd + 1));
        const QByteArray payload = bytes.sliced(lineEnd + 1);
        if (payloadSize && *payloadSize == payload.size()) {
            if (const std::optional<cli::ScriptRequest> request = cli::decodeScriptPayload(payload)) {
                const QByteArray again = cli::encodeScriptRequest(*request);
                fuzz::require(again.endsWith(payload), "a request read whole is written back the same");
            }
        }
    }
    cli::ScriptAnswerReader reader;
    cli::ScriptAnswerReader::State state = cli::ScriptAnswerReader::State::Incomplete;
    for (qsizetype at = 0; at < bytes.size() && state == cli::ScriptAnswerReader::State::Incomplete; at += 7) {
        state = reader.add(QByteArrayView(bytes).sliced(at, std::min<qsizetype>(7, bytes.size() - at)));
    }
    if (state == cli::ScriptAnswerReader::State::Complete && !reader.answer().runHere) {
        fuzz::require(cli::encodeScriptAnswer(reader.answer()) == bytes,
                      "an answer read whole is written back the same");
    }
    return 0;
}
