/*
 * Writes and reads one area year record, eighteen 32-bit integers followed by seventeen doubles,
 * through a single ordered field list shared by both directions.
 */
#include "storage/YearRecordBlock.h"

namespace ravik {

namespace {

// The fields in stored order; one list serves the writer and the reader.
template <typename Record, typename IntegerField, typename RealField>
void eachField(Record& y, IntegerField integer, RealField real)
{
    // Each braced list holds pointers of one type, so the integers and the doubles need separate
    // loops. The order here fixes the byte offsets: 18 × 4 = 72, then 72 + 17 × 8 = 208.
    for (auto* v : {&y.year, &y.tjur, &y.ko, &y.vuxna, &y.tjurkalv, &y.kvigkalv, &y.kalv, &y.totalt, &y.ungskog,
                    &y.regarea, &y.CC, &y.kalvmort, &y.tjurmort, &y.komort, &y.TrafikTjur, &y.TrafikHondjur,
                    &y.TrafikKalv, &y.TrafikOkand})
        integer(*v);
    for (auto* v : {&y.obs, &y.tjurobs, &y.kalvandel, &y.reprod, &y.sexratio, &y.tjurvikt, &y.kovikt, &y.tjurkalvvikt,
                    &y.kvigkalvvikt, &y.varg, &y.bjorn, &y.StartDens, &y.R2, &y.Ravikdens, &y.Stddens, &y.CCSlope,
                    &y.Error})
        real(*v);
}

} // namespace

void writeYearRecord(ByteWriter& w, const TStatistics& y)
{
    eachField(y, [&w](std::int32_t v) { w.i32(v); }, [&w](double v) { w.f64(v); });
}

void readYearRecord(ByteReader& r, TStatistics& y)
{
    eachField(y, [&r](std::int32_t& v) { v = r.i32(); }, [&r](double& v) { v = r.f64(); });
}

} // namespace ravik
