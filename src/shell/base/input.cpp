#include "shell/base/input.h"

#include "shell/base/keyfox.h"

namespace keyfox {
namespace {

// Marks a key's action as running for as long as it is on the stack, also when it
// leaves by a jump.
class RunningAction {
 public:
  RunningAction(KeyTraps& traps, FunctionKey key) : traps_(traps), key_(key) {
    traps_.BeginAction(key_);
  }
  ~RunningAction() { traps_.EndAction(key_); }
  RunningAction(const RunningAction&) = delete;
  RunningAction& operator=(const RunningAction&) = delete;

 private:
  KeyTraps& traps_;
  FunctionKey key_;
};

}  // namespace

bool StepPoint(Keyfox& k) {
  while (const auto key = k.host.TakeKey()) {
    const auto functionKey = FunctionKeyOf(*key);
    if (functionKey && k.traps.Press(*functionKey)) continue;
    k.keyboard.Push(*key);
  }
  bool acted = false;
  while (const auto key = k.traps.TakeRunnable()) acted = RunKeyAction(k, *key) || acted;
  return acted;
}

std::optional<Key> PollKey(Keyfox& k) {
  StepPoint(k);
  return k.keyboard.Pop();
}

std::optional<Key> InKey(Keyfox& k) {
  const auto key = PollKey(k);
  if (!key) k.host.Idle();
  return key;
}

Key WaitKey(Keyfox& k) {
  for (;;) {
    if (const auto key = InKey(k)) return *key;
  }
}

void WaitForKey(Keyfox& k) { WaitKey(k); }

int GetMenuChoice(Keyfox& k, int max) {
  for (;;) {
    const int value = WaitKey(k).FirstCode() - '0';
    if (value >= 1 && value <= max) return value;
  }
}

std::string ReadLine(Keyfox& k, std::size_t longest) {
  Screen& screen = k.screen;
  // The echo runs on from here in reading order, one cell per character.
  const int startCell = (screen.CursorRow() - 1) * kScreenCols + screen.CursorCol() - 1;
  std::string line;
  for (;;) {
    const Key key = WaitKey(k);
    const int code = key.FirstCode();
    if (code == kEnterCode) return line;
    if (code == kBackspaceCode) {
      if (line.empty()) continue;
      line.pop_back();
      const int cell = startCell + static_cast<int>(line.size());
      screen.Locate(cell / kScreenCols + 1, cell % kScreenCols + 1);
      screen.Print(" ");
      screen.Locate(cell / kScreenCols + 1, cell % kScreenCols + 1);
      continue;
    }
    if (key.IsExtended() || code < ' ' || line.size() >= longest) continue;
    line.push_back(static_cast<char>(code));
    screen.Print(line.substr(line.size() - 1));
  }
}

void GetKey(Keyfox& k) {
  k.lastKey.reset();
  k.lastKey = WaitKey(k);
}

void FunctionKeysOff(Keyfox& k) { k.traps.AllOff(); }

bool RunKeyAction(Keyfox& k, FunctionKey key) {
  const KeyActionFn action = KeyAction(k, key);
  if (action == nullptr) return false;
  // The sounds handed over for later steps must not play on under the action's screen;
  // an action that returns hands the rest over again, one that leaves drops them.
  k.host.WithdrawSounds();
  RunningAction running(k.traps, key);
  action(k);
  return true;
}

}  // namespace keyfox
