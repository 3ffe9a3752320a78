/*
 * Fills a MorseTable, indexed by character code, from fixed lists. Thirteen punctuation marks
 * carry their own codes, and the digits and letters go to consecutive codes starting at '0', 'A'
 * and 'a', with the one letter list serving both cases. Compile-time checks tie the lists to the
 * header's unsendable set and to the dit and dah symbols, so an edit that breaks either one stops
 * the build.
 */
#include "morse/state/morse_table.h"

#include <algorithm>
#include <cstddef>
#include <span>

namespace keyfox {
namespace {

struct PunctuationCode {
  char character;
  std::string_view pattern;
};

// Built first, in this order. Both parentheses share one pattern.
constexpr std::array<PunctuationCode, 13> kPunctuationCodes{{
    {'.', "._._._"},
    {',', "__..__"},
    {'?', "..__.."},
    {'=', "_..._"},
    {'-', "_...._"},
    {'(', "_.__._"},
    {')', "_.__._"},
    {':', "___..."},
    {';', "_._._."},
    {'"', "._.._."},
    {'\'', ".____."},
    {'/', "_.._."},
    {'$', "..._.._"},
}};

// "0" to "9".
constexpr std::array<std::string_view, 10> kDigitPatterns{
    "_____", ".____", "..___", "...__", "...._", ".....", "_....", "__...", "___..", "____.",
};

// "A" to "Z"; read once for the capitals and once more for the small letters.
constexpr std::array<std::string_view, 26> kLetterPatterns{
    "._",   "_...", "_._.", "_..",  ".",   ".._.", "__.",  "....", "..",
    ".___", "_._",  "._..", "__",   "_.",  "___",  ".__.", "__._", "._.",
    "...",  "_",    ".._",  "..._", ".__", "_.._", "_.__", "__..",
};

constexpr int kFirstDigitCode = '0';
constexpr int kFirstCapitalCode = 'A';
constexpr int kFirstSmallLetterCode = 'a';

// Digits and both letter cases are matched by range, and anything else by a linear search of the
// punctuation list; '(' and ')' each find their own entry.
constexpr bool HasPatternInLists(int code) {
  if (code >= kFirstDigitCode && code < kFirstDigitCode + static_cast<int>(kDigitPatterns.size()))
    return true;
  if (code >= kFirstCapitalCode &&
      code < kFirstCapitalCode + static_cast<int>(kLetterPatterns.size()))
    return true;
  if (code >= kFirstSmallLetterCode &&
      code < kFirstSmallLetterCode + static_cast<int>(kLetterPatterns.size()))
    return true;
  return std::ranges::any_of(kPunctuationCodes,
                             [code](const PunctuationCode& p) { return p.character == code; });
}

// The unsendable list is exactly the printable characters "!" to "Z" without a pattern.
constexpr bool UnsendableListMatchesTable() {
  for (int code = '!'; code <= 'Z'; ++code) {
    // Each code from '!' to 'Z' must be in exactly one of the two sets: '!' is unsendable and has
    // no pattern, while 'A' has a pattern and is not listed as unsendable.
    if (IsUnsendable(code) == HasPatternInLists(code)) return false;
  }
  return true;
}
static_assert(UnsendableListMatchesTable());

// Every listed pattern is a non-empty run of dits and dahs.
constexpr bool OnlyDitsAndDahs(std::string_view pattern) {
  return !pattern.empty() &&
         std::ranges::all_of(pattern, [](char e) { return e == kDitElement || e == kDahElement; });
}
static_assert(std::ranges::all_of(kPunctuationCodes, OnlyDitsAndDahs, &PunctuationCode::pattern));
static_assert(std::ranges::all_of(kDigitPatterns, OnlyDitsAndDahs));
static_assert(std::ranges::all_of(kLetterPatterns, OnlyDitsAndDahs));

// Writes one pattern per code, counting up from firstCode; the small letters end at 'z', code 122,
// which is still inside the 127 entries.
void StoreFrom(MorseTable& table, int firstCode, std::span<const std::string_view> patterns) {
  int code = firstCode;
  for (const auto pattern : patterns)
    table[static_cast<std::size_t>(code++)] = std::string(pattern);
}

}  // namespace

void BuildMorseTable(MorseTable& table) {
  // Every entry is cleared first, so a reused table keeps no pattern from an earlier build.
  table = {};
  for (const auto& [character, pattern] : kPunctuationCodes) {
    // The cast keeps the index non-negative whatever the signedness of char.
    table[static_cast<unsigned char>(character)] = std::string(pattern);
  }
  StoreFrom(table, kFirstDigitCode, kDigitPatterns);
  StoreFrom(table, kFirstCapitalCode, kLetterPatterns);
  StoreFrom(table, kFirstSmallLetterCode, kLetterPatterns);
}

}  // namespace keyfox
