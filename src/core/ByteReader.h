#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace ravik {

/// Reads little-endian binary fields from a byte buffer. Reading past the end does not throw:
/// it yields zero values and sets `ok()` to false, so a reader of a whole block can check once
/// at the end whether the input was long enough.
class ByteReader
{
public:
    explicit ByteReader(const std::vector<std::uint8_t>& data, std::size_t offset = 0)
        : m_data(data), m_pos(offset), m_ok(offset <= data.size())
    {
    }

    /// The reader keeps a reference to the buffer: a temporary would dangle.
    ByteReader(std::vector<std::uint8_t>&&, std::size_t = 0) = delete;

    std::uint8_t u8();
    std::uint16_t u16();
    std::int32_t i32();
    std::uint32_t u32();
    float f32();
    double f64();
    void skip(std::size_t n);
    /// A short string of capacity n (n + 1 bytes), converted from Windows-1252 to UTF-8.
    /// A length byte above n is read as n.
    std::string shortString(std::size_t n);

    bool ok() const { return m_ok; }
    std::size_t position() const { return m_pos; }
    std::size_t remaining() const { return m_ok ? m_data.size() - m_pos : 0; }

private:
    bool take(std::size_t n);

    const std::vector<std::uint8_t>& m_data;
    std::size_t m_pos;
    bool m_ok;
};

} // namespace ravik
