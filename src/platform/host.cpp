#include "platform/host.h"

#include <algorithm>

namespace keyfox {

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
