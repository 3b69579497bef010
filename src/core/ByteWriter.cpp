#include "core/ByteWriter.h"

#include "core/Win1252.h"

#include <bit>
#include <cstring>

namespace ravik {

namespace {
template <typename T>
void putLittleEndian(std::vector<std::uint8_t>& out, T value)
{
    for (std::size_t i = 0; i < sizeof(T); ++i)
        out.push_back(static_cast<std::uint8_t>((value >> (8 * i)) & 0xFF));
}
} // namespace

void ByteWriter::u8(std::uint8_t v) { m_data.push_back(v); }
void ByteWriter::u16(std::uint16_t v) { putLittleEndian(m_data, v); }
void ByteWriter::i32(std::int32_t v) { putLittleEndian(m_data, static_cast<std::uint32_t>(v)); }
void ByteWriter::u32(std::uint32_t v) { putLittleEndian(m_data, v); }
void ByteWriter::f32(float v) { putLittleEndian(m_data, std::bit_cast<std::uint32_t>(v)); }
void ByteWriter::f64(double v) { putLittleEndian(m_data, std::bit_cast<std::uint64_t>(v)); }
void ByteWriter::zeros(std::size_t n) { m_data.insert(m_data.end(), n, 0); }

void ByteWriter::shortString(std::string_view utf8, std::size_t n)
{
    // One byte per character after conversion, so cutting bytes cuts characters. The length
    // byte cannot count beyond 255; the field still occupies n + 1 bytes whatever its content.
    std::string bytes = utf8ToWin1252(utf8);
    const std::size_t limit = n < 255 ? n : 255;
    if (bytes.size() > limit)
        bytes.resize(limit);
    m_data.push_back(static_cast<std::uint8_t>(bytes.size()));
    m_data.insert(m_data.end(), bytes.begin(), bytes.end());
    zeros(n - bytes.size());
}

void ByteWriter::bytes(const std::vector<std::uint8_t>& data)
{
    m_data.insert(m_data.end(), data.begin(), data.end());
}

} // namespace ravik
