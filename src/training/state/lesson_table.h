#pragma once
// The lesson table: the 27 lessons with their texts and character sets, as data.

#include <array>
#include <string_view>

#include "scoring/state/copy_test_state.h"

namespace keyfox {

struct Lesson {
  int number;
  std::string_view text;          // on the lesson menu and centred on the lesson screen
  std::string_view characterSet;  // what the copy test draws from
};

namespace lesson_table {

constexpr Lesson SameAsText(int number, std::string_view text) {
  return Lesson{number, text, text};
}

}  // namespace lesson_table

inline constexpr int kLessonCount = 27;

// The sets hold capitals, digits and punctuation marks, each at most once; lesson 12
// leaves out P, Q, X, Y and Z, which lesson 13 adds. Lesson 27 has no set: it hands over
// to the special signals.
inline constexpr std::array<Lesson, kLessonCount> kLessons{
    lesson_table::SameAsText(1, "EISH5"),
    lesson_table::SameAsText(2, "TMO0"),
    lesson_table::SameAsText(3, "EHIMOST05"),
    lesson_table::SameAsText(4, "AUV4"),
    lesson_table::SameAsText(5, "AEHIMOSTUV045"),
    lesson_table::SameAsText(6, "NDB6"),
    lesson_table::SameAsText(7, "ABDEHIMNOSTUV0456"),
    lesson_table::SameAsText(8, "AWJ1NG9"),
    lesson_table::SameAsText(9, "ABDEGHIJMNOSTUVW145690"),
    Lesson{10, "ALL NUMBERS", "0123456789"},
    lesson_table::SameAsText(11, "ANRK.CFL"),
    lesson_table::SameAsText(12, "ABCDEFGHIJKLMNORSTUVW.0123456789"),
    lesson_table::SameAsText(13, "PQXYZ"),
    lesson_table::SameAsText(14, "CFGKLN.PQRWXYZ"),
    Lesson{15, "ALL LETTERS AND NUMBERS", "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
    Lesson{16, "PUNCTUATION MARKS ;:'\"", "\":;'"},
    Lesson{17, "PUNCTUATION MARKS ,./?", ",./?"},
    Lesson{18, "PUNCTUATION MARKS ;:',./?\"", "\":;',./?"},
    Lesson{19, "PUNCTUATION MARKS $)-=", "$)-="},
    Lesson{20, "ALL PUNCTUATION MARKS", "\".,?=-):;'/$"},
    Lesson{21, "PUNCTUATION MARKS .;/\" AND LETTERS CFR", "\".;/CFR"},
    Lesson{22, "PUNCTUATION MARKS :;') AND CHARACTERS BQY38", ":;')BQY38"},
    Lesson{23, "PUNCTUATION MARKS ?'/\" AND CHARACTERS CFLPZ89", "\"?'/CFLPZ89"},
    Lesson{24, "PUNCTUATION MARKS $-=./\" AND CHARACTERS FRVX4", "\"$-=./FRVX4"},
    Lesson{25, "ALL PUNCTUATION MARKS AND NUMBERS", "\"$.,?=-):;'/0123456789"},
    Lesson{26, "ALL LETTERS-NUMBERS AND PUNCTUATION MARKS",
           "\"$.,?=-):;'/ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
    Lesson{kSpecialSignalsLesson, "SPECIAL SIGNALS", ""},
};

}  // namespace keyfox
