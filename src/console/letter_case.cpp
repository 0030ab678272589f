#include "console/letter_case.h"

#include <algorithm>
#include <array>

namespace mapbrowser {
namespace {

// A run of upper-case letters: each lowered by the same distance, or (step 2) every other one
// of the run, from its first, lowered to the letter after it.
struct CaseRun {
  char32_t first;
  char32_t last;
  int distance;
  int step;
};

constexpr int every = 1;
constexpr int pairs = 2;

// In the order of their first letter, for a binary search.
constexpr std::array<CaseRun, 28> case_runs = {{
    {0x0041, 0x005A, 32, every},    // ASCII
    {0x00C0, 0x00D6, 32, every},    // Latin-1
    {0x00D8, 0x00DE, 32, every},    // Latin-1
    {0x0100, 0x012F, 1, pairs},     // Latin Extended-A
    {0x0132, 0x0137, 1, pairs},     // Latin Extended-A
    {0x0139, 0x0148, 1, pairs},     // Latin Extended-A
    {0x014A, 0x0177, 1, pairs},     // Latin Extended-A
    {0x0178, 0x0178, -121, every},  // Y with diaeresis, lowered into Latin-1
    {0x0179, 0x017E, 1, pairs},     // Latin Extended-A
    {0x0386, 0x0386, 38, every},    // Greek with tonos
    {0x0388, 0x038A, 37, every},    // Greek with tonos
    {0x038C, 0x038C, 64, every},    // Greek with tonos
    {0x038E, 0x038F, 63, every},    // Greek with tonos
    {0x0391, 0x03A1, 32, every},    // Greek
    {0x03A3, 0x03AB, 32, every},    // Greek
    {0x03C2, 0x03C2, 1, every},     // final sigma, as the sigma it is
    {0x03D8, 0x03EF, 1, pairs},     // archaic Greek and Coptic
    {0x0400, 0x040F, 80, every},    // Cyrillic
    {0x0410, 0x042F, 32, every},    // Cyrillic
    {0x0460, 0x0481, 1, pairs},     // Cyrillic
    {0x048A, 0x04BF, 1, pairs},     // Cyrillic
    {0x04C0, 0x04C0, 15, every},    // Cyrillic palochka
    {0x04C1, 0x04CE, 1, pairs},     // Cyrillic
    {0x04D0, 0x052F, 1, pairs},     // Cyrillic
    {0x0531, 0x0556, 48, every},    // Armenian
    {0x1E00, 0x1E95, 1, pairs},     // Latin Extended Additional
    {0x1EA0, 0x1EFF, 1, pairs},     // Vietnamese
    {0xFF21, 0xFF3A, 32, every},    // fullwidth Latin
}};

}  // namespace

char32_t lower_letter(char32_t character) {
  const auto run =
      std::upper_bound(case_runs.begin(), case_runs.end(), character,
                       [](char32_t c, const CaseRun& candidate) { return c < candidate.first; });
  if (run == case_runs.begin()) return character;
  const CaseRun& found = *(run - 1);
  if (character > found.last || (character - found.first) % found.step != 0) return character;
  return static_cast<char32_t>(static_cast<int>(character) + found.distance);
}

}  // namespace mapbrowser
