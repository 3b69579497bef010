/*
 * Tests the 208-byte per-year statistics record. It sets a few fields, checks their byte offsets
 * in the written buffer, reads the buffer back into an equal record, and checks that the reader
 * reports failure when one byte is missing.
 */
#include "storage/YearRecordBlock.h"

#include <gtest/gtest.h>

#include <cstring>

namespace ravik {
namespace {

TEST(YearRecordBlock, TwoHundredAndEightBytesAtTheirOffsets)
{
    TStatistics y;
    y.year = 2013;
    y.CC = 230;
    y.TrafikOkand = 7;
    y.obs = 0.527;
    y.R2 = 0.81;
    y.Error = 0.4;
    ByteWriter w;
    writeYearRecord(w, y);
    ASSERT_EQ(w.size(), YearRecordSize);
    const auto i32At = [&](std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, w.data().data() + at, 4); // the machine is little-endian, as the file
        return v;
    };
    const auto f64At = [&](std::size_t at) {
        double v = 0;
        std::memcpy(&v, w.data().data() + at, 8);
        return v;
    };
    // The year is at 0 and the doubles at 72, 168 and 200. The last of these ends at 208, the
    // record size.
    EXPECT_EQ(i32At(0), 2013);
    EXPECT_EQ(i32At(40), 230);
    EXPECT_EQ(i32At(68), 7);
    EXPECT_EQ(f64At(72), 0.527);
    EXPECT_EQ(f64At(168), 0.81);
    EXPECT_EQ(f64At(200), 0.4);

    TStatistics back;
    ByteReader r(w.data());
    readYearRecord(r, back);
    EXPECT_TRUE(r.ok());
    // Comparing whole records catches any field that the reader puts in the wrong place.
    EXPECT_EQ(back, y);

    // A short record is noticed.
    const std::vector<std::uint8_t> cut(w.data().begin(), w.data().end() - 1);
    ByteReader shortReader(cut);
    TStatistics scratch;
    readYearRecord(shortReader, scratch);
    EXPECT_FALSE(shortReader.ok());
}

} // namespace
} // namespace ravik
