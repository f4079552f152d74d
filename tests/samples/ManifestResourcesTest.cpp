/*
 * Compares the manifests produced by the rules with the copies in the source tree and in the
 * binary, then pins the rules to fixed counts and a few known paths. The comparison is on the
 * whole text, so a change in formatting fails it as much as a change in content.
 */
#include "samples/BuiltInGuitars.h"
#include "samples/ManifestRules.h"
#include "samples/ManifestSet.h"

#include <gtest/gtest.h>

using namespace rasmet;

// The committed manifests are generated: regenerate with
//   build/<config>/tools/corvel-make-manifests/corvel-make-manifests samples/resources
TEST(ManifestResources, CommittedAndEmbeddedManifestsEqualTheRules)
{
    const juce::File resources = juce::File(CORVEL_SOURCE_DIR).getChildFile("samples/resources");
    for (const auto& row : builtInGuitars)
    {
        const auto generated = manifestJson(row.row);
        EXPECT_EQ(resources.getChildFile(row.manifestName).loadFileAsString(), generated) << row.manifestName;
        EXPECT_EQ(embeddedManifest(row), generated) << row.manifestName;
    }
}

TEST(ManifestResources, RulesHoldTheDocumentedCounts)
{
    struct Expected
    {
        int regions, gestures, files;
    };
    // Indexed by row.row, so the order here must follow those values. The 378 are six strings,
    // three takes and 21 notes for each string.
    const Expected expected[] = {{357, 66, 846}, {288, 35, 323}, {378, 0, 396}};
    for (const auto& row : builtInGuitars)
    {
        const auto rules = manifestRules(row.row);
        const auto& e = expected[row.row];
        EXPECT_EQ(int(rules.regions.size()), e.regions) << row.label;
        EXPECT_EQ(int(rules.gestures.size()), e.gestures) << row.label;
        juce::StringArray files;
        for (const auto& r : rules.regions)
        {
            // Regions may share a recording, so each path counts once; recordings that no region
            // or gesture uses are added below.
            files.addIfNotAlreadyThere(r.pickup);
            if (r.microphone.isNotEmpty())
                files.addIfNotAlreadyThere(r.microphone);
        }
        for (const auto& g : rules.gestures)
        {
            files.addIfNotAlreadyThere(g.pickup);
            if (g.microphone.isNotEmpty())
                files.addIfNotAlreadyThere(g.microphone);
        }
        EXPECT_EQ(files.size() + int(rules.unreferenced.size()), e.files) << row.label;
    }
    // Takes vary fastest, three to a note, so regions 0 and 3 are take 0 of neighbouring notes,
    // and both use one file.
    const auto strat = manifestRules(BuiltInGuitar::sStyle);
    EXPECT_EQ(strat.regions[3].pickup, "e2_mp/E2_F2_mp_1.wav");
    EXPECT_EQ(strat.regions[0].pickup, strat.regions[3].pickup);
    EXPECT_EQ(strat.regions.back().pickup, "e4_mp/E4_C6_mp_3.wav");
    for (const auto& r : strat.regions)
        EXPECT_TRUE(r.tuningRatio >= 0.99 && r.tuningRatio <= 1.06) << r.pickup;
    EXPECT_EQ(manifestRules(BuiltInGuitar::archtop).gestures[60].pickup, "corvel/perc_3_rr3_2.wav");
}
