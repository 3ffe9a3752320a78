#pragma once
// The word lists: 26 lists of ten words on three pages, plus the entry that draws from all
// 260 words, as data; and the lesson number and word base index each choice gives.

#include <array>
#include <string_view>

namespace keyfox {

inline constexpr int kWordsPerList = 10;
inline constexpr int kListsPerPage = 9;
inline constexpr int kWordPages = 3;
// The word table entries one menu page fills.
inline constexpr int kWordsPerPage = kWordsPerList * kListsPerPage;
// The lesson number of the first list; the random choice is the last one, 64.
inline constexpr int kFirstWordLesson = 38;

// One entry of the word data: its count of words, then the words. The last entry of the
// third page is no list: it is the text shown for the choice of any of the 260 words.
struct WordEntry {
  int count;
  std::array<std::string_view, kWordsPerList> words;
};

using WordPage = std::array<WordEntry, kListsPerPage>;

// In capitals; the seventh list of page 1 holds "JAB" twice.
inline constexpr std::array<WordPage, kWordPages> kWordData{{
    {{
        {10, {"IS", "HE", "TIE", "SET", "SHE", "HIS", "HIT", "SIT", "TEE", "SEE"}},
        {10, {"ME", "TO", "SO", "MET", "MIT", "TOM", "TOE", "HIM", "TIM", "TOO"}},
        {10, {"AS", "AH", "AM", "AT", "IN", "EAT", "NOT", "MAT", "HAM", "TAN"}},
        {10, {"US", "DO", "SUN", "NUT", "MUD", "SAD", "DIE", "DUD", "DOE", "DOT"}},
        {10, {"GO", "WE", "GOT", "WET", "TOW", "GET", "WHO", "EGG", "WIG", "WAG"}},
        {10, {"BE", "VET", "BET", "BAG", "BEG", "BID", "BIG", "NOB", "SOB", "WEB"}},
        {10, {"JAW", "JAB", "JOB", "JEM", "JET", "JIG", "JAR", "JOE", "JAB", "JIM"}},
        {10, {"OK", "ARK", "KIT", "ART", "BAR", "RAT", "NAT", "RAN", "KID", "RUN"}},
        {10, {"CAN", "CAR", "CAT", "FAT", "LIE", "FAR", "LOW", "FOE", "COW", "LAW"}},
    }},
    {{
        {10, {"PIE", "AXE", "TOP", "MIX", "PET", "SIX", "SIP", "TAX", "POP", "FIX"}},
        {10, {"QUE", "YES", "ZOO", "YET", "FOX", "TOY", "WIZ", "PAY", "WAX", "WAY"}},
        {10, {"THIS", "SHOE", "SHOT", "TEST", "TIME", "ITEM", "STEM", "SITE", "THEM", "TEEN"}},
        {10, {"SAME", "THAT", "TAME", "MAIN", "ANTI", "SANE", "MINT", "SENT", "TENT", "ANTS"}},
        {10, {"TUNE", "DONE", "SHUN", "SAID", "SHUT", "DENT", "MUTE", "HEAD", "SUIT", "ADAM"}},
        {10, {"AVID", "BEAN", "VETS", "TUBE", "HAVE", "HOBO", "HIVE", "BEAT", "SAVE", "BOAT"}},
        {10, {"WING", "GATE", "WHAT", "GAVE", "WHEN", "GONE", "AVOW", "GROW", "WEST", "GAGE"}},
        {10, {"JOIN", "TOJO", "JETS", "JACK", "JAWS", "JOKE", "AJAR", "JANE", "JADE", "JOHN"}},
        {10, {"FLEW", "LOAD", "AFAR", "SAIL", "FAIL", "SAFE", "FALL", "MAIL", "LEND", "DEAF"}},
    }},
    {{
        {10, {"PAID", "EASY", "QUIT", "AXEL", "LAZY", "SHIP", "YOUR", "QUID", "ZEAL", "TAXI"}},
        {10,
         {"SHEET", "TESTS", "THEME", "ITEMS", "THESE", "SHOES", "HOMES", "TIMES", "THOSE",
          "MOIST"}},
        {10,
         {"AUDIO", "ABOUT", "SOUND", "TUNED", "MODEM", "NOISE", "DIODE", "VIDEO", "BOOST",
          "ANODE"}},
        {10,
         {"JOINT", "WOUND", "SAWED", "GOING", "JUDGE", "MOWED", "DODGE", "TWINS", "BOWED",
          "DEBUG"}},
        {10,
         {"MOTOR", "FLANK", "LIKES", "ALLOW", "ARTIC", "KNACK", "LIVES", "FEWER", "COILS",
          "OFTEN"}},
        {10,
         {"PARTY", "QUITE", "RELAX", "ZENER", "EQUAL", "APPLY", "ZEROX", "QUEST", "DUSTY",
          "CRYPT"}},
        {10,
         {"UPWARD", "SWITCH", "SYMBOL", "TRIPLE", "STATIC", "RELAYS", "PREFIX", "PHASED", "LINEAR",
          "KEYING"}},
        {10,
         {"FILTER", "ENERGY", "DRIVER", "CHARGE", "BYPASS", "AMPERE", "COUPLE", "DEGREE", "DIPOLE",
          "CRYSTAL"}},
        {1, {"RANDOM WORDS TAKEN FROM ALL LISTS"}},
    }},
}};

// The lesson number and word base index the choice (1 to 9) on a page (1 to 3) gives:
// 38 to 64, and 1, 11, ..., 251, then 261 for the random choice.
constexpr int WordLessonNumber(int page, int choice) {
  return kFirstWordLesson - 1 + kListsPerPage * (page - 1) + choice;
}
constexpr int WordBaseIndex(int page, int choice) {
  return kWordsPerList * choice - 9 + kWordsPerPage * (page - 1);
}

}  // namespace keyfox
