#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace ravik {

/// Appends little-endian binary fields to a byte buffer. Files are composed field by field
/// with it, never by copying C++ structs, so the layout on disk is exactly the one written here.
class ByteWriter
{
public:
    void u8(std::uint8_t v);
    void u16(std::uint16_t v);
    void i32(std::int32_t v);
    void u32(std::uint32_t v);
    void f32(float v);
    void f64(double v);
    void zeros(std::size_t n);
    /// A short string of capacity n: a length byte, then n Windows-1252 characters, the unused
    /// tail zero. `utf8` is converted and cut to n characters.
    void shortString(std::string_view utf8, std::size_t n);
    void bytes(const std::vector<std::uint8_t>& data);

    const std::vector<std::uint8_t>& data() const { return m_data; }
    std::size_t size() const { return m_data.size(); }

private:
    std::vector<std::uint8_t> m_data;
};

} // namespace ravik
