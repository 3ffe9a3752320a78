#pragma once
// The keyboard buffer: the keys pressed and not yet read, oldest first. Like the PC's, it
// holds 15 keys, and a press that finds it full is lost, so that a key held down (or
// pressed over and over) while the program is busy cannot pile up minutes of work behind
// it. Esc always gets in: it is the way out of every screen that waits on such keys.

#include <algorithm>
#include <cstddef>
#include <deque>
#include <optional>

#include "platform/keys.h"

namespace keyfox {

class KeyQueue {
 public:
  static constexpr std::size_t kCapacity = 15;

  // False when the key was lost to a full buffer.
  bool Push(Key key) {
    if (keys_.size() >= kCapacity && key != Key::Char(kEscCode)) return false;
    keys_.push_back(key);
    return true;
  }
  std::optional<Key> Pop() {
    if (keys_.empty()) return std::nullopt;
    const Key key = keys_.front();
    keys_.pop_front();
    return key;
  }
  // Takes the oldest waiting press of this key, leaving the others in their order.
  bool Take(Key key) {
    const auto found = std::ranges::find(keys_, key);
    if (found == keys_.end()) return false;
    keys_.erase(found);
    return true;
  }
  bool empty() const { return keys_.empty(); }
  std::size_t size() const { return keys_.size(); }
  void clear() { keys_.clear(); }

 private:
  std::deque<Key> keys_;
};

}  // namespace keyfox
