/*
 * Turns a key name from a command or test into a Key. It first looks for an exact, case-sensitive
 * match in a fixed table of named keys. Failing that, it reads "#N" as the ordinary character N.
 */
#include "platform/keys.h"

#include <array>
#include <charconv>
#include <string_view>
#include <utility>

namespace keyfox {
namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// Names are compared whole, so "F1" never matches "F10", and the order of entries does not matter.
constexpr std::array kNamedKeys{
    NamedKey{"F1", KeyOf(FunctionKey::kF1)},
    NamedKey{"F2", KeyOf(FunctionKey::kF2)},
    NamedKey{"F3", KeyOf(FunctionKey::kF3)},
    NamedKey{"F4", KeyOf(FunctionKey::kF4)},
    NamedKey{"F5", KeyOf(FunctionKey::kF5)},
    NamedKey{"F6", KeyOf(FunctionKey::kF6)},
    NamedKey{"F7", KeyOf(FunctionKey::kF7)},
    NamedKey{"F8", KeyOf(FunctionKey::kF8)},
    NamedKey{"F9", KeyOf(FunctionKey::kF9)},
    NamedKey{"F10", KeyOf(FunctionKey::kF10)},
    NamedKey{"F11", KeyOf(FunctionKey::kF11)},
    NamedKey{"F12", KeyOf(FunctionKey::kF12)},
    NamedKey{"Enter", Key::Char(kEnterCode)},
    NamedKey{"Esc", Key::Char(kEscCode)},
    NamedKey{"Backspace", Key::Char(kBackspaceCode)},
    NamedKey{"Tab", Key::Char(kTabCode)},
    NamedKey{"Space", Key::Char(' ')},
    NamedKey{"Up", Key::Extended(scan::kUp)},
    NamedKey{"Down", Key::Extended(scan::kDown)},
    NamedKey{"Left", Key::Extended(scan::kLeft)},
    NamedKey{"Right", Key::Extended(scan::kRight)},
    NamedKey{"PgUp", Key::Extended(scan::kPgUp)},
    NamedKey{"PgDn", Key::Extended(scan::kPgDn)},
    NamedKey{"Home", Key::Extended(scan::kHome)},
    NamedKey{"End", Key::Extended(scan::kEnd)},
    NamedKey{"Ins", Key::Extended(scan::kIns)},
    NamedKey{"Del", Key::Extended(scan::kDel)},
};

}  // namespace

std::optional<Key> KeyFromName(std::string_view name) {
  for (const auto& named : kNamedKeys) {
    if (named.name == name) return named.key;
  }
  // "#65" gives Key::Char(65). "#", "#0", "#256" and "#6a" give nothing.
  if (name.size() >= 2 && name.front() == '#') {
    int code = -1;
    const auto digits = name.substr(1);
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
    // Character 0 would read as the start of an extended key, so ordinary keys are 1..255.
    if (error == std::errc{} && end == digits.data() + digits.size() && code >= 1 && code <= 255)
      return Key::Char(static_cast<std::uint8_t>(code));
  }
  return std::nullopt;
}

}  // namespace keyfox
