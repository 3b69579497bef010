/*
 * Builds the Data.vrd bytes from the population and age-harvest blocks, both calf mortality
 * blocks, the cow and bull mortality percentages and a trailing signature. It writes them through
 * replaceFile only when the female summer population is positive.
 */
#include "storage/DataFile.h"

#include <numeric>
#include <string_view>

#include "core/ByteWriter.h"
#include "storage/BinaryFile.h"
#include "storage/StateBlocks.h"

namespace ravik {

namespace {

constexpr std::string_view SignatureText = "Tjillllllevipppen";

std::vector<std::uint8_t> composeDataFile(const ModelState& model, const HuntState& hunt)
{
    ByteWriter w;
    // The block order fixes the byte layout, which ends at the signature offset
    // DataFileSignatureOffset.
    writePopulationBlock(w, model, hunt);
    writeAgeHarvestBlock(w, model);
    writeCalfSummerMortality(w, model);
    writeCalfWinterMortality(w, model);
    w.i32(model.CowMortalityPct);
    w.i32(model.BullMortalityPct);
    // Signature: a length byte, the 17 letters, two zero bytes.
    w.u8(static_cast<std::uint8_t>(SignatureText.size()));
    for (char c : SignatureText)
        w.u8(static_cast<std::uint8_t>(c));
    w.zeros(2);
    return w.data();
}

} // namespace

bool WriteDataFile(const TPaths& paths, const ModelState& model, const HuntState& hunt, Host& host,
                   bool& failureReported)
{
    const double females = std::accumulate(model.SummerFemales.begin(), model.SummerFemales.end(), 0.0);
    // The negated test also rejects a NaN sum, so an invalid population never replaces the file.
    if (!(females > 0))
        return false;

    if (!replaceFile(paths.Appdata + "Data.vrd", composeDataFile(model, hunt))) {
        // A failure already shown this session returns quietly; the flag is set before the
        // message, so later failures skip it.
        if (failureReported)
            return false;
        failureReported = true;
        host.showMessage("Kan inte skriva till filen data.vrd som används för att att spara ner lokala inställningar!",
                         "Ravik");
        return false;
    }
    return true;
}

} // namespace ravik
