#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <QByteArray>
#include <QByteArrayView>

namespace quorvalen::cli {

// A command line handed to the running desktop program over its local socket: the arguments as
// the program parses them, and what the command reads from standard input.
struct ScriptRequest
{
    std::vector<std::string> arguments;
    std::string workingFolder; // where relative file names start
    std::string input;
};

// The program's answer: run the command here after all, or what the command printed and its code.
struct ScriptAnswer
{
    bool runHere = false;
    int exitCode = 0;
    std::string out;
    std::string err;
};

// Arguments, their lengths and the input; an import file may be as large as an import allows.
inline constexpr qsizetype MaxScriptRequestBytes = qsizetype{257} * 1024 * 1024;
inline constexpr qsizetype MaxScriptArguments = 256;
// The first line of a request is "script <payload bytes>"; a header line is never longer.
inline constexpr qsizetype MaxScriptHeaderBytes = 64;

// The whole request as sent: its header line, then the payload.
QByteArray encodeScriptRequest(const ScriptRequest& request);
// The payload size a header line announces, or nothing when the line is not a request header or
// the size is beyond the bound.
std::optional<qsizetype> scriptPayloadSize(QByteArrayView headerLine);
// The request, or nothing when the payload is damaged (a count or length beyond what is there).
std::optional<ScriptRequest> decodeScriptPayload(QByteArrayView payload);

QByteArray encodeScriptAnswer(const ScriptAnswer& answer);

// Reads an answer as its bytes arrive.
class ScriptAnswerReader
{
public:
    enum class State
    {
        Incomplete,
        Complete,
        Damaged,
    };
    State add(QByteArrayView bytes);
    [[nodiscard]] const ScriptAnswer& answer() const { return m_answer; }

private:
    State parse();

    QByteArray m_buffer;
    ScriptAnswer m_answer;
};

} // namespace quorvalen::cli
