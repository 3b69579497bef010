/*
 * Checks the ByteWriter and ByteReader pair. The writer appends fixed-size little-endian fields
 * and length-prefixed short strings to a byte vector. The reader walks the same layout from a
 * position, returning zero and clearing ok once any read would pass the end. Each test writes
 * fields, compares the exact bytes and reads them back in the same order, since neither side
 * stores field types and a reader out of step misreads everything after.
 */
#include "core/ByteReader.h"
#include "core/ByteWriter.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace ravik {
namespace {

using Bytes = std::vector<std::uint8_t>;

TEST(ByteIo, FieldsAreLittleEndianAndReadBack)
{
    ByteWriter w;
    w.u8(0xAB);
    w.u16(0x1234);
    w.i32(-2);
    w.u32(0x01020304);
    w.f32(1.0f);
    w.f64(1.0);
    w.zeros(2);
    w.f64(-2.5);

    // Least significant byte first: 0x1234 is 34 12, -2 in two's complement is FE FF FF FF, and
    // the IEEE pattern 3F800000 of 1.0f appears reversed.
    const Bytes expected = {
        0xAB,                                           // u8
        0x34, 0x12,                                     // u16
        0xFE, 0xFF, 0xFF, 0xFF,                         // i32 -2
        0x04, 0x03, 0x02, 0x01,                         // u32
        0x00, 0x00, 0x80, 0x3F,                         // f32 1.0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0xF0, 0x3F, // f64 1.0
        0x00, 0x00,                                     // zeros
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x04, 0xC0, // f64 -2.5
    };
    ASSERT_EQ(w.data(), expected);
    EXPECT_EQ(w.size(), expected.size());

    // Fields must be read in the order they were written; zeros(2) is matched by skip(2).
    ByteReader r(w.data());
    EXPECT_EQ(r.u8(), 0xAB);
    EXPECT_EQ(r.u16(), 0x1234);
    EXPECT_EQ(r.i32(), -2);
    EXPECT_EQ(r.u32(), 0x01020304u);
    EXPECT_EQ(r.f32(), 1.0f);
    EXPECT_EQ(r.f64(), 1.0);
    r.skip(2);
    EXPECT_EQ(r.f64(), -2.5);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
    EXPECT_EQ(r.position(), expected.size());
}

TEST(ByteIo, ExtremeValuesSurviveBitForBit)
{
    const double doubles[] = {
        -0.0,
        std::numeric_limits<double>::quiet_NaN(),
        std::numeric_limits<double>::infinity(),
        std::numeric_limits<double>::denorm_min(),
        std::numeric_limits<double>::max(),
        -1e-300,
    };
    const float floats[] = {
        -0.0f,
        std::numeric_limits<float>::quiet_NaN(),
        -std::numeric_limits<float>::infinity(),
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
    };
    const std::int32_t ints[] = {std::numeric_limits<std::int32_t>::min(), -1, 0,
                                 std::numeric_limits<std::int32_t>::max()};
    ByteWriter w;
    for (double d : doubles)
        w.f64(d);
    for (float f : floats)
        w.f32(f);
    for (std::int32_t i : ints)
        w.i32(i);
    w.u16(0xFFFF);
    w.u32(0xFFFFFFFFu);

    ByteReader r(w.data());
    for (double d : doubles)
        EXPECT_EQ(std::bit_cast<std::uint64_t>(r.f64()), std::bit_cast<std::uint64_t>(d)) << d;
    for (float f : floats)
        EXPECT_EQ(std::bit_cast<std::uint32_t>(r.f32()), std::bit_cast<std::uint32_t>(f)) << f;
    for (std::int32_t i : ints)
        EXPECT_EQ(r.i32(), i);
    EXPECT_EQ(r.u16(), 0xFFFF);
    EXPECT_EQ(r.u32(), 0xFFFFFFFFu);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.remaining(), 0u);
}

TEST(ByteIo, ShortStringHasLengthByteAndZeroTail)
{
    struct Case
    {
        const char* text;
        std::size_t capacity;
        Bytes expected;
        const char* readBack;
    };
    const Case cases[] = {
        {"Älg", 5, {3, 0xC4, 'l', 'g', 0, 0}, "Älg"},
        {"Moose", 3, {3, 'M', 'o', 'o'}, "Moo"},
        {"", 2, {0, 0, 0}, ""},
        {"", 0, {0}, ""},
        // Cut by characters, not by UTF-8 bytes.
        {"åäöåäö", 4, {4, 0xE5, 0xE4, 0xF6, 0xE5}, "åäöå"},
        {"€ Ω", 4, {3, 0x80, ' ', '?', 0}, "€ ?"},
    };
    for (const auto& c : cases) {
        ByteWriter w;
        // The block is always one length byte plus capacity bytes: shorter text is padded with
        // zeros and longer text is cut, so "Moose" at capacity 3 gives 3 M o o. Each character
        // takes one byte, as the Ä of "Älg" becomes C4, and Ω is written as '?'.
        w.shortString(c.text, c.capacity);
        w.u8(0x5A); // the next field must start right after the capacity
        Bytes expected = c.expected;
        expected.push_back(0x5A);
        EXPECT_EQ(w.data(), expected) << c.text;

        ByteReader r(w.data());
        // Reading back with the same capacity consumes exactly the block, which leaves the marker
        // byte next.
        EXPECT_EQ(r.shortString(c.capacity), c.readBack) << c.text;
        EXPECT_EQ(r.u8(), 0x5A) << c.text;
        EXPECT_TRUE(r.ok()) << c.text;
    }
}

TEST(ByteIo, ShortStringLengthIsLimitedByCapacityAndByte)
{
    // A length byte above the capacity is read as the capacity.
    const Bytes overlong = {9, 'a', 'b', 'c'};
    ByteReader r(overlong);
    // Only 2 of the claimed 9 characters are taken, and the position moves past the whole block, 1
    // + 2 = 3, not past the claimed length.
    EXPECT_EQ(r.shortString(2), "ab");
    EXPECT_EQ(r.position(), 3u);
    EXPECT_TRUE(r.ok());

    // A capacity beyond what a length byte can count keeps its size; the length stops at 255.
    ByteWriter w;
    // At 300 characters and capacity 300 the block is 301 bytes. The length byte stops at 255, so
    // bytes 1 to 255 hold text and bytes 256 onward are zeros, and reading back yields 255
    // characters.
    w.shortString(std::string(300, 'x'), 300);
    ASSERT_EQ(w.size(), 301u);
    EXPECT_EQ(w.data()[0], 255);
    EXPECT_EQ(w.data()[255], 'x');
    EXPECT_EQ(w.data()[256], 0);
    ByteReader back(w.data());
    EXPECT_EQ(back.shortString(300), std::string(255, 'x'));
    EXPECT_TRUE(back.ok());
}

TEST(ByteIo, ReadingPastTheEndYieldsZeroAndClearsOk)
{
    const Bytes three = {1, 2, 3};
    struct Case
    {
        const char* name;
        // A plain function pointer works because none of the lambdas captures anything.
        void (*read)(ByteReader&);
    };
    const Case cases[] = {
        {"u32", [](ByteReader& r) { EXPECT_EQ(r.u32(), 0u); }},
        {"i32", [](ByteReader& r) { EXPECT_EQ(r.i32(), 0); }},
        {"f32", [](ByteReader& r) { EXPECT_EQ(r.f32(), 0.0f); }},
        {"f64", [](ByteReader& r) { EXPECT_EQ(r.f64(), 0.0); }},
        {"skip", [](ByteReader& r) { r.skip(4); }},
        {"shortString", [](ByteReader& r) { EXPECT_EQ(r.shortString(3), ""); }},
    };
    for (const auto& c : cases) {
        // SCOPED_TRACE adds the case name to any failure in this iteration, including failures
        // inside the lambda.
        SCOPED_TRACE(c.name);
        ByteReader r(three);
        // Each case asks for four bytes (shortString needs 1 + 3) from a three-byte buffer, so it
        // fails, and the reader then reports no bytes remaining rather than three.
        c.read(r);
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.remaining(), 0u);
        // The failure sticks: later reads yield zero even where bytes would remain.
        EXPECT_EQ(r.u8(), 0);
        EXPECT_FALSE(r.ok());
    }

    // Reading exactly to the end is fine; one more byte is not.
    ByteReader r(three);
    EXPECT_EQ(r.u16(), 0x0201);
    EXPECT_EQ(r.u8(), 3);
    EXPECT_TRUE(r.ok());
    EXPECT_EQ(r.u8(), 0);
    EXPECT_FALSE(r.ok());

    // The second argument is the starting position: 3 in a three-byte buffer is a valid empty
    // reader, while 4 is past the end and fails at once.
    ByteReader beyond(three, 4);
    EXPECT_FALSE(beyond.ok());
    EXPECT_EQ(beyond.remaining(), 0u);
    ByteReader atEnd(three, 3);
    EXPECT_TRUE(atEnd.ok());
    EXPECT_EQ(atEnd.remaining(), 0u);
}

} // namespace
} // namespace ravik
