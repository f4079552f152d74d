// Builds the chord database: every quality of the table, twelve roots, each root's shapes in voicing order.
// The output is deterministic, so a test can rebuild it and compare it with the embedded copy.

#include "common/SafeFileWrite.h"
#include "tools/chordgen/ChordTable.h"
#include "tools/chordgen/ShapeEnumeration.h"
#include "tools/chordgen/ShapeSelection.h"

#include <algorithm>
#include <iostream>
#include <sstream>
#include <string>

namespace chordgen
{
namespace
{
constexpr int x = -1;

// Extra needs of a few lists whose voicings players and the manual refer to by number.
RootRequirements requirementsFor(size_t quality, int root)
{
    RootRequirements needs;
    if (root == 0)
        needs.leading.push_back(qualityTable()[quality].firstAtC);

    if (quality == 0 && root == 0)
    {
        // C: the open chord, its variant with the high G, the first inversion without the low strings,
        // then the A-form barre at the third fret as the first shape clear of a capo at fret 2.
        needs.leading.push_back({x, 3, 2, 0, 1, 3});
        needs.leading.push_back({x, x, 2, 0, 1, 0});
        needs.leading.push_back({x, 3, 5, 5, 5, 3});
        needs.trailing.push_back({0, 15, 17, x, x, x});
        needs.included.push_back({x, x, x, 17, 17, 15});
        needs.included.push_back({3, 3, 2, x, x, x});
        needs.capoTwoFits = 47;
        needs.dropDFits = 78;
    }
    if (quality == 0 && root == 2)
        needs.leading.push_back({x, x, 0, 2, 3, 2});
    return needs;
}

int fixedCount(size_t quality, int root)
{
    return quality == 0 && root == 0 ? 104 : -1;
}

std::string jsonString(const std::string& text)
{
    std::string out = "\"";
    for (const char c : text)
    {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

template <typename List>
std::string intList(const List& values)
{
    std::string out = "[";
    bool first = true;
    for (const int v : values)
    {
        out += (first ? "" : ",") + std::to_string(v);
        first = false;
    }
    return out + "]";
}

bool build(std::ostream& json, std::ostream& log)
{
    json << "{\n\"schema\": 1,\n\"tuning\": [40,45,50,55,59,64],\n\"qualities\": [\n";
    const auto& table = qualityTable();

    for (size_t q = 0; q < table.size(); ++q)
    {
        const auto& row = table[q];
        std::array<std::vector<Candidate>, 12> pools;
        std::array<double, 12> weights{};
        std::array<int, 12> capacity{};
        std::array<int, 12> easy{};
        std::array<int, 12> fixed{};
        for (int r = 0; r < 12; ++r)
        {
            const auto ur = static_cast<size_t>(r);
            pools[ur] = enumerateShapes(r, row.intervals);
            capacity[ur] = static_cast<int>(pools[ur].size());
            fixed[ur] = fixedCount(q, r);
            for (const auto& c : pools[ur])
            {
                weights[ur] += c.fingers <= 4 && !c.mixed ? 1.0 : 0.0;
                easy[ur] += c.fingers <= 4 ? 1 : 0;
            }
            easy[ur] = std::max(easy[ur], std::min(3, capacity[ur]));
        }

        // Keep to shapes four fingers can hold where the roots have enough of them.
        auto counts = shareTotal(row.totalShapes, weights, easy, fixed);
        if (counts.empty())
            counts = shareTotal(row.totalShapes, weights, capacity, fixed);
        if (counts.empty())
        {
            log << row.name << ": cannot share " << row.totalShapes << " shapes among the roots\n";
            return false;
        }

        json << "{\"name\": " << jsonString(row.name) << ", \"suffix\": " << jsonString(row.suffix)
             << ", \"group\": " << jsonString(row.group) << ", \"intervals\": " << intList(row.intervals)
             << ",\n \"roots\": [\n";
        for (int r = 0; r < 12; ++r)
        {
            const auto ur = static_cast<size_t>(r);
            const auto shapes = selectShapes(pools[ur], counts[ur], requirementsFor(q, r));
            if (shapes.empty())
            {
                log << row.name << " root " << r << ": requirements cannot be met with " << counts[ur]
                    << " of " << pools[ur].size() << " shapes\n";
                return false;
            }
            json << "  [";
            for (size_t i = 0; i < shapes.size(); ++i)
                json << (i == 0 ? "" : ",") << intList(shapes[i]);
            json << "]" << (r < 11 ? ",\n" : "\n");
        }
        json << " ]}" << (q + 1 < table.size() ? ",\n" : "\n");
    }
    json << "]\n}\n";
    return true;
}
} // namespace
} // namespace chordgen

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: chordgen <output.json>\n";
        return 2;
    }
    std::ostringstream json;
    if (!chordgen::build(json, std::cerr))
        return 1;
    const auto text = json.str();
    const auto target =
        juce::File::getCurrentWorkingDirectory().getChildFile(juce::String::fromUTF8(argv[1]));
    if (const auto written = rasmet::writeFileSafely(target, text.data(), text.size()); !written.ok())
    {
        std::cerr << "chordgen: " << written.message() << "\n";
        return 1;
    }
    return 0;
}
