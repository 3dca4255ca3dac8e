/*
 * Turns a script request and its answer into bytes and back. A request is a text header line with
 * the payload's size, then a binary payload of texts that each follow their own length.
 * scriptPayloadSize reads the header line, which tells how many bytes decodeScriptPayload needs.
 * An answer is one text line, followed by the two output texts unless the command is to run at the
 * caller. ScriptAnswerReader gathers its bytes across calls until the answer is complete or
 * damaged.
 */
#include "cli/ScriptRequest.h"

#include <charconv>

#include <QList>

namespace quorvalen::cli {

using namespace Qt::Literals::StringLiterals;

namespace {

// The space belongs to the word: the number is read right behind it, and numberFrom accepts no
// leading space.
constexpr QByteArrayView RequestWord = "script ";
constexpr QByteArrayView RunHereLine = "run here\n";
constexpr QByteArrayView ExitWord = "exit ";
// An answer's texts are what a command prints: an export of the largest account fits.
constexpr std::uint64_t MaxAnswerTextBytes = std::uint64_t{1} << 31U;

// The length goes first as four bytes, lowest byte first, whatever the machine's own order: 300
// becomes 2C 01 00 00.
void appendCounted(QByteArray& out, const std::string& bytes)
{
    const auto size = static_cast<std::uint32_t>(bytes.size());
    for (int shift = 0; shift < 32; shift += 8) {
        out.append(static_cast<char>((size >> static_cast<unsigned>(shift)) & 0xFFU));
    }
    out.append(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

// Takes a counted text from the front of bytes; false when it runs past the end.
bool takeCounted(QByteArrayView& bytes, std::string& out)
{
    if (bytes.size() < 4) {
        return false;
    }
    std::uint32_t size = 0;
    for (int index = 3; index >= 0; --index) {
        // Starts from the highest byte, the last one sent. The cast keeps a byte above 127 from
        // being sign-extended where char is signed.
        size = (size << 8U) | static_cast<std::uint8_t>(bytes[index]);
    }
    bytes = bytes.sliced(4);
    // Checked before anything is copied, because the length comes from the sender. On failure the
    // view has already moved past the length, so the caller has to give up on the payload.
    if (size > static_cast<std::uint64_t>(bytes.size())) {
        return false;
    }
    out.assign(bytes.data(), size);
    bytes = bytes.sliced(size);
    return true;
}

std::optional<std::uint64_t> numberFrom(QByteArrayView text)
{
    std::uint64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that is no digit, so "12x" is caught by the end
    // check. A sign, a space or a value beyond 64 bits is refused too.
    if (error != std::errc{} || end != text.data() + text.size() || text.empty()) {
        return std::nullopt;
    }
    return value;
}

} // namespace

QByteArray encodeScriptRequest(const ScriptRequest& request)
{
    QByteArray payload;
    const auto count = static_cast<std::uint32_t>(request.arguments.size());
    // The argument count, then each argument, the working folder and the input, each with its length.
    for (int shift = 0; shift < 32; shift += 8) {
        payload.append(static_cast<char>((count >> static_cast<unsigned>(shift)) & 0xFFU));
    }
    for (const std::string& argument : request.arguments) {
        appendCounted(payload, argument);
    }
    appendCounted(payload, request.workingFolder);
    appendCounted(payload, request.input);
    // The payload is built first because the header states its size. One argument "sync" with
    // empty folder and input takes 4 + 8 + 4 + 4 bytes, so the header is "script 20".
    QByteArray bytes = RequestWord.toByteArray();
    bytes.append(QByteArray::number(payload.size()));
    bytes.append('\n');
    bytes.append(payload);
    return bytes;
}

std::optional<qsizetype> scriptPayloadSize(QByteArrayView headerLine)
{
    QByteArrayView line = headerLine;
    // The line is accepted with or without its newline.
    if (line.endsWith('\n')) {
        line.chop(1);
    }
    if (!line.startsWith(RequestWord)) {
        return std::nullopt;
    }
    const std::optional<std::uint64_t> size = numberFrom(line.sliced(RequestWord.size()));
    // Compared while still unsigned, so a huge number cannot turn negative in the cast below.
    if (!size || *size > static_cast<std::uint64_t>(MaxScriptRequestBytes)) {
        return std::nullopt;
    }
    return static_cast<qsizetype>(*size);
}

std::optional<ScriptRequest> decodeScriptPayload(QByteArrayView payload)
{
    if (payload.size() < 4) {
        return std::nullopt;
    }
    std::uint32_t count = 0;
    for (int index = 3; index >= 0; --index) {
        count = (count << 8U) | static_cast<std::uint8_t>(payload[index]);
    }
    payload = payload.sliced(4);
    // Checked before the resize, so a damaged count cannot ask for billions of strings.
    if (count > MaxScriptArguments) {
        return std::nullopt;
    }
    ScriptRequest request;
    request.arguments.resize(count);
    for (std::string& argument : request.arguments) {
        if (!takeCounted(payload, argument)) {
            return std::nullopt;
        }
    }
    // Same order as encodeScriptRequest writes. Bytes left over after the input mean damage as
    // well.
    if (!takeCounted(payload, request.workingFolder) || !takeCounted(payload, request.input) || !payload.isEmpty()) {
        return std::nullopt;
    }
    return request;
}

QByteArray encodeScriptAnswer(const ScriptAnswer& answer)
{
    if (answer.runHere) {
        return RunHereLine.toByteArray();
    }
    // Exit code 2 with output "ok" and no error text gives "exit 2 2 0", a newline, then "ok". The
    // lengths separate the texts, so these may contain newlines themselves.
    QByteArray bytes = ExitWord.toByteArray();
    bytes.append(QByteArray::number(answer.exitCode));
    bytes.append(' ');
    bytes.append(QByteArray::number(static_cast<qulonglong>(answer.out.size())));
    bytes.append(' ');
    bytes.append(QByteArray::number(static_cast<qulonglong>(answer.err.size())));
    bytes.append('\n');
    bytes.append(answer.out.data(), static_cast<qsizetype>(answer.out.size()));
    bytes.append(answer.err.data(), static_cast<qsizetype>(answer.err.size()));
    return bytes;
}

// Each call parses the whole buffer again from its start. Further bytes after a complete answer
// make it damaged.
ScriptAnswerReader::State ScriptAnswerReader::add(QByteArrayView bytes)
{
    m_buffer.append(bytes);
    return parse();
}

ScriptAnswerReader::State ScriptAnswerReader::parse()
{
    const qsizetype lineEnd = m_buffer.indexOf('\n');
    if (lineEnd < 0) {
        // Without this bound a sender that never ends its line would keep the reader waiting and
        // the buffer growing.
        return m_buffer.size() > MaxScriptHeaderBytes ? State::Damaged : State::Incomplete;
    }
    const QByteArrayView line = QByteArrayView(m_buffer).first(lineEnd + 1);
    if (line == RunHereLine) {
        m_answer = {};
        m_answer.runHere = true;
        // The answer is already filled in when extra bytes make it damaged, so answer() only
        // counts once the state is Complete.
        return lineEnd + 1 == m_buffer.size() ? State::Complete : State::Damaged;
    }
    if (!line.startsWith(ExitWord)) {
        return State::Damaged;
    }
    // Doubled spaces give an empty field, which either spoils the count of three or fails in
    // numberFrom.
    const QList<QByteArray> fields = line.sliced(ExitWord.size()).chopped(1).toByteArray().split(' ');
    if (fields.size() != 3) {
        return State::Damaged;
    }
    const std::optional<std::uint64_t> code = numberFrom(fields[0]);
    const std::optional<std::uint64_t> outSize = numberFrom(fields[1]);
    const std::optional<std::uint64_t> errSize = numberFrom(fields[2]);
    // With both sizes bounded, the sum below cannot overflow 64 bits.
    if (!code || !outSize || !errSize || *code > 255 || *outSize > MaxAnswerTextBytes
        || *errSize > MaxAnswerTextBytes) {
        return State::Damaged;
    }
    const auto bodyStart = static_cast<std::uint64_t>(lineEnd + 1);
    // For "exit 0 5 2" the line takes 11 bytes with its newline, so the whole answer is 11 + 5 + 2
    // = 18 bytes.
    const std::uint64_t total = bodyStart + *outSize + *errSize;
    const auto have = static_cast<std::uint64_t>(m_buffer.size());
    if (have < total) {
        return State::Incomplete;
    }
    if (have > total) {
        return State::Damaged;
    }
    m_answer.runHere = false;
    m_answer.exitCode = static_cast<int>(*code);
    m_answer.out.assign(m_buffer.constData() + bodyStart, *outSize);
    m_answer.err.assign(m_buffer.constData() + bodyStart + *outSize, *errSize);
    return State::Complete;
}

} // namespace quorvalen::cli
