// The three biorhythm cycles, said once for every program: each one's kind, its period and
// the stable key by which files and scripts name it. The words that people read for a cycle
// (a legend, a table's heading) belong to where they are shown, each in a table by kind.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace kalvinty {

enum class CycleKind { Physical, Psychic, Intellectual };

struct Cycle {
    CycleKind kind;
    double period;         // in days; the sampling divides by it as a double
    std::string_view key;  // never translated, as JSON and CSV give it
};

// The cycles in the order that holds everywhere (arrays, drawing, legends), each at the
// index of its kind.
inline constexpr std::array<Cycle, 3> kCycleTable = {{
    {CycleKind::Physical, 23.0, "physical"},
    {CycleKind::Psychic, 28.0, "psychic"},
    {CycleKind::Intellectual, 33.0, "intellectual"},
}};

// Returns the place of a cycle in the table and in every array kept by kind.
constexpr std::size_t IndexOf(CycleKind kind) {
    return static_cast<std::size_t>(kind);
}

static_assert(
    [] {
        for (std::size_t i = 0; i < kCycleTable.size(); ++i) {
            if (IndexOf(kCycleTable[i].kind) != i) {
                return false;
            }
        }
        return true;
    }(),
    "kCycleTable is indexed by CycleKind");

// The kinds alone, in the table's order.
inline constexpr std::array<CycleKind, kCycleTable.size()> kCycles = [] {
    std::array<CycleKind, kCycleTable.size()> kinds{};
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        kinds[i] = kCycleTable[i].kind;
    }
    return kinds;
}();

constexpr const Cycle& CycleOf(CycleKind kind) {
    return kCycleTable[IndexOf(kind)];
}

// Returns the period of a cycle in days: 23, 28 or 33.
constexpr double PeriodOf(CycleKind kind) {
    return CycleOf(kind).period;
}

// Returns the key of a cycle: "physical", "psychic" or "intellectual".
constexpr std::string_view KeyOf(CycleKind kind) {
    return CycleOf(kind).key;
}

}  // namespace kalvinty
