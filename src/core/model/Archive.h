#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/base/Types.h"

namespace quorvalen::model {

// Writes the archive encoding: little-endian values back to back, texts with a length prefix.
class ArchiveWriter
{
public:
    void writeByte(std::uint8_t value) { m_bytes.push_back(value); }
    void writeWord(std::uint16_t value);
    void writeDword(std::uint32_t value);
    void writeLong(std::int32_t value) { writeDword(static_cast<std::uint32_t>(value)); }
    void writeFlag(bool value) { writeDword(value ? 1U : 0U); }
    // The low 32 bits of the time; readers take them as unsigned.
    void writeTime(Time value) { writeDword(static_cast<std::uint32_t>(value)); }
    void writeRect(const Rect& rect);
    void writeText(std::string_view text);

    [[nodiscard]] const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    [[nodiscard]] std::vector<std::uint8_t> takeBytes() { return std::move(m_bytes); }
    void reserve(std::size_t size) { m_bytes.reserve(size); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// Reads the archive encoding from a block of bytes. Reading past the end marks the reader failed;
// from then on every read gives zero or empty, so a caller checks ok() once after a record.
class ArchiveReader
{
public:
    explicit ArchiveReader(std::span<const std::uint8_t> bytes)
        : m_bytes(bytes)
    {}

    // Defined here: a group file is mostly these reads, and a call each would cost more than the read.
    std::uint8_t readByte()
    {
        if (!take(1)) {
            return 0;
        }
        return m_bytes[m_pos++];
    }
    std::uint16_t readWord()
    {
        if (!take(2)) {
            return 0;
        }
        const auto value = static_cast<std::uint16_t>(m_bytes[m_pos] | (m_bytes[m_pos + 1] << 8U));
        m_pos += 2;
        return value;
    }
    std::uint32_t readDword()
    {
        if (!take(4)) {
            return 0;
        }
        const std::uint8_t* at = m_bytes.data() + m_pos;
        m_pos += 4;
        return std::uint32_t{at[0]} | (std::uint32_t{at[1]} << 8U) | (std::uint32_t{at[2]} << 16U)
               | (std::uint32_t{at[3]} << 24U);
    }
    std::int32_t readLong() { return static_cast<std::int32_t>(readDword()); }
    bool readFlag() { return readDword() != 0; }
    Time readTime() { return Time{readDword()}; }
    Rect readRect();
    // Accepts the one-byte, word and dword length forms and the UTF-16 form, which becomes UTF-8.
    std::string readText();

    [[nodiscard]] bool ok() const { return !m_failed; }
    [[nodiscard]] bool atEnd() const { return m_pos == m_bytes.size(); }
    [[nodiscard]] std::size_t remaining() const { return m_bytes.size() - m_pos; }
    // Marks the read failed, e.g. when a count cannot fit the bytes left.
    void fail() { m_failed = true; }

private:
    bool take(std::size_t count)
    {
        if (m_failed || count > remaining()) {
            m_failed = true;
            return false;
        }
        return true;
    }

    std::span<const std::uint8_t> m_bytes;
    std::size_t m_pos = 0;
    bool m_failed = false;
};

} // namespace quorvalen::model
