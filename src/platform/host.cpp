#include "platform/host.h"

#include <algorithm>
#include <stdexcept>

namespace keyfox {

void Host::HandOverSounds(std::span<const PlannedSound> sounds, bool continuing) {
  // Played one request at a time, nothing is ever begun ahead of its request.
  if (!continuing) handedOver_.clear();
  handedOver_.insert(handedOver_.end(), sounds.begin(), sounds.end());
}

void Host::PlayHandedSound() {
  if (handedOver_.empty()) throw std::logic_error("no sound handed over to play");
  const PlannedSound sound = handedOver_.front();
  handedOver_.pop_front();
  if (sound.hz > 0) {
    PlayTone(sound.hz, sound.ticks);
  } else {
    PlaySilence(sound.ticks);
  }
}

PrinterStatus PrintJob::PrintLine(std::string_view line) {
  // An empty line is still one printed line.
  do {
    const std::string_view piece = line.substr(0, std::min(line.size(), kPrinterLineWidth));
    const PrinterStatus status = host_.PrintLine(piece);
    if (status != PrinterStatus::kReady) return status;
    line.remove_prefix(piece.size());
  } while (!line.empty());
  return PrinterStatus::kReady;
}

}  // namespace keyfox
