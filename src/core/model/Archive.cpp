/*
 * Encodes values as little-endian bytes appended to one vector and decodes them from a span at a
 * moving position. Nothing in the bytes tells one value from the next, so reads must follow the
 * order and widths of the writes. Texts carry a length in one of three forms, and the reader also
 * takes a UTF-16 form that the writer does not produce. A failed read sticks, so callers can check
 * ok() after a whole record.
 */
#include "core/model/Archive.h"

#include "core/base/Text.h"

namespace quorvalen::model {

namespace {

// Length prefix markers of the text encoding.
constexpr std::uint8_t LongerThanByte = 0xFF;
// Lengths of 0xFFFE and above use the dword form, because this word would otherwise be taken for
// the marker.
constexpr std::uint16_t Utf16Marker = 0xFFFE;
constexpr std::uint16_t LongerThanWord = 0xFFFF;

} // namespace

void ArchiveWriter::writeWord(std::uint16_t value)
{
    m_bytes.push_back(static_cast<std::uint8_t>(value));
    m_bytes.push_back(static_cast<std::uint8_t>(value >> 8U));
}

void ArchiveWriter::writeDword(std::uint32_t value)
{
    for (unsigned shift = 0; shift < 32; shift += 8) {
        m_bytes.push_back(static_cast<std::uint8_t>(value >> shift));
    }
}

void ArchiveWriter::writeRect(const Rect& rect)
{
    writeLong(rect.left);
    writeLong(rect.top);
    writeLong(rect.right);
    writeLong(rect.bottom);
}

void ArchiveWriter::writeText(std::string_view text)
{
    const std::size_t length = text.size();
    if (length < LongerThanByte) {
        writeByte(static_cast<std::uint8_t>(length));
    } else if (length < Utf16Marker) {
        // A 300-byte text starts FF 2C 01; one of 254 bytes still needs only FE.
        writeByte(LongerThanByte);
        writeWord(static_cast<std::uint16_t>(length));
    } else {
        writeByte(LongerThanByte);
        writeWord(LongerThanWord);
        writeDword(static_cast<std::uint32_t>(length));
    }
    m_bytes.insert(m_bytes.end(), text.begin(), text.end());
}

Rect ArchiveReader::readRect()
{
    Rect rect;
    rect.left = readLong();
    rect.top = readLong();
    rect.right = readLong();
    rect.bottom = readLong();
    return rect;
}

std::string ArchiveReader::readText()
{
    bool utf16 = false;
    std::size_t length = 0;
    // The UTF-16 marker is followed by the length again in the same form; the loop also consumes
    // a repeated marker, always at least three bytes a turn, so it ends with the data.
    for (;;) {
        const std::uint8_t first = readByte();
        if (first != LongerThanByte) {
            length = first;
            break;
        }
        const std::uint16_t word = readWord();
        if (word == Utf16Marker && ok()) {
            utf16 = true;
            continue;
        }
        length = word == LongerThanWord ? readDword() : word;
        break;
    }
    const std::size_t byteCount = utf16 ? length * 2 : length;
    // The length is compared with the bytes left before doubling is relied on: where size_t has 32
    // bits, 0x80000001 doubled would wrap to 2 and pass take().
    if (!ok() || (utf16 && length > remaining()) || !take(byteCount)) {
        m_failed = true;
        return {};
    }
    const auto data = m_bytes.subspan(m_pos, byteCount);
    m_pos += byteCount;
    if (utf16) {
        return utf16LeToUtf8(data);
    }
    return {reinterpret_cast<const char*>(data.data()), data.size()};
}

} // namespace quorvalen::model
