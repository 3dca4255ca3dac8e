// Fuzz target fuzz_dav_xml: a server's WebDAV answer as parseMultiStatus reads it. It must not
// crash or hang, and a refusal says why.

#include <optional>
#include <string>

#include <QByteArray>

#include "FuzzCheck.h"
#include "platform/sync/DavXml.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)); // NOLINT: bytes
    std::string error;
    const std::optional<platform::MultiStatus> status = platform::parseMultiStatus(bytes, error);
    fuzz::require(status.has_value() || !error.empty(), "a refused answer says why");
    return 0;
}
