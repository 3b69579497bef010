/*
 * Reads little-endian fields from a byte buffer without throwing. Every read first asks take
 * whether enough bytes remain. A short read clears the ok flag for good, so each later read also
 * returns zero or empty and leaves the position where it stood.
 */
#include "core/ByteReader.h"

#include "core/Win1252.h"

#include <bit>

namespace ravik {

namespace {
template <typename T>
T getLittleEndian(const std::vector<std::uint8_t>& in, std::size_t pos)
{
    T v = 0;
    // Byte i fills bits 8i to 8i+7, so the bytes 0x34, 0x12 give 0x1234.
    for (std::size_t i = 0; i < sizeof(T); ++i)
        v = static_cast<T>(v | (static_cast<T>(in[pos + i]) << (8 * i)));
    return v;
}
} // namespace

bool ByteReader::take(std::size_t n)
{
    // The m_ok test comes first, so a reader whose start offset lay past the end never computes
    // size minus position, which would wrap; comparing against the bytes left also keeps a huge n
    // from overflowing.
    if (!m_ok || m_data.size() - m_pos < n) {
        m_ok = false;
        return false;
    }
    return true;
}

std::uint8_t ByteReader::u8()
{
    if (!take(1))
        return 0;
    return m_data[m_pos++];
}

std::uint16_t ByteReader::u16()
{
    if (!take(2))
        return 0;
    auto v = getLittleEndian<std::uint16_t>(m_data, m_pos);
    m_pos += 2;
    return v;
}

std::uint32_t ByteReader::u32()
{
    if (!take(4))
        return 0;
    auto v = getLittleEndian<std::uint32_t>(m_data, m_pos);
    m_pos += 4;
    return v;
}

std::int32_t ByteReader::i32() { return static_cast<std::int32_t>(u32()); }
float ByteReader::f32() { return std::bit_cast<float>(u32()); }

double ByteReader::f64()
{
    if (!take(8))
        return 0;
    auto v = getLittleEndian<std::uint64_t>(m_data, m_pos);
    m_pos += 8;
    return std::bit_cast<double>(v);
}

void ByteReader::skip(std::size_t n)
{
    if (take(n))
        m_pos += n;
}

std::string ByteReader::shortString(std::size_t n)
{
    // The whole field must be present, length byte plus n bytes, even when the text is shorter;
    // with n = 5 a length byte of 9 copies 5 bytes, and the position always moves by n + 1.
    if (!take(n + 1))
        return {};
    std::size_t len = m_data[m_pos];
    if (len > n)
        len = n;
    std::string bytes(m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + 1),
                      m_data.begin() + static_cast<std::ptrdiff_t>(m_pos + 1 + len));
    m_pos += n + 1;
    return win1252ToUtf8(bytes);
}

} // namespace ravik
