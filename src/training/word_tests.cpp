#include "training/word_tests.h"

#include "shell/base/keyfox.h"
#include "shell/base/screen_helpers.h"

namespace keyfox {
namespace {

using enum FunctionKey;
constexpr FunctionKey kMenuKeys[] = {kF6, kF12};
constexpr FunctionKey kWordTestKeys[] = {kF1, kF4, kF5, kF9, kF10, kF11, kF12};
constexpr int kWordTestHelpRow = 18;

}  // namespace

KeySet WordMenuKeys(const Keyfox&) { return {kMenuKeys, {}, 0}; }
KeySet WordTestKeys(const Keyfox&) { return {kWordTestKeys, kWordTestKeys, kWordTestHelpRow}; }

void PaintWordMenu(Keyfox& k) { ShowWordMenuHeader(k); }

}  // namespace keyfox
