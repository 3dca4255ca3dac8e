// Fuzz target fuzz_archive_text: a run of archive texts read one after the other by
// ArchiveReader::readText, in every length form and the UTF-16 form. Every text read must consume
// bytes and come back unchanged from the writer.

#include <span>
#include <string>

#include "FuzzCheck.h"
#include "core/model/Archive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace quorvalen;
    model::ArchiveReader reader(std::span(data, size));
    while (!reader.atEnd()) {
        const std::size_t before = reader.remaining();
        const std::string text = reader.readText();
        if (!reader.ok()) {
            break;
        }
        fuzz::require(reader.remaining() < before, "reading a text consumes bytes");
        model::ArchiveWriter writer;
        writer.writeText(text);
        model::ArchiveReader back(writer.bytes());
        fuzz::require(back.readText() == text && back.ok() && back.atEnd(), "a written text reads back the same");
    }
    return 0;
}
