#include "platform/sdl/cups_printer.h"

#include <cups/cups.h>

#include <iostream>
#include <memory>

namespace keyfox {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr const char* kJobTitle = "Keyfox";

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPointer = std::unique_ptr<cups_dest_t, DestDeleter>;

DestPointer DefaultDestination() { return DestPointer(cupsGetNamedDest(CUPS_HTTP_DEFAULT, nullptr, nullptr)); }

// Sends the text as one job; false when any step fails.
bool SendText(const cups_dest_t& dest, const std::string& text) {
  cups_dinfo_t* info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, const_cast<cups_dest_t*>(&dest));
  if (info == nullptr) return false;
  int jobId = 0;
  bool sent = cupsCreateDestJob(CUPS_HTTP_DEFAULT, const_cast<cups_dest_t*>(&dest), info, &jobId, kJobTitle, 0,
                                nullptr) == IPP_STATUS_OK;
  if (sent) {
    sent = cupsStartDestDocument(CUPS_HTTP_DEFAULT, const_cast<cups_dest_t*>(&dest), info, jobId, kJobTitle,
                                 CUPS_FORMAT_TEXT, 0, nullptr, 1) == HTTP_STATUS_CONTINUE;
    sent = sent && cupsWriteRequestData(CUPS_HTTP_DEFAULT, text.data(), text.size()) == HTTP_STATUS_CONTINUE;
    // Finishing also closes a document whose writing failed.
    sent = cupsFinishDestDocument(CUPS_HTTP_DEFAULT, const_cast<cups_dest_t*>(&dest), info) == IPP_STATUS_OK && sent;
  }
  cupsFreeDestInfo(info);
  return sent;
}

}  // namespace

std::string PrintJobLine(std::string_view line) {
  std::string text(line);
  text += kLineEnd;
  return text;
}

PrinterStatus CupsPrinter::PrintLine(std::string_view line) {
  if (!destinationChecked_) {
    ready_ = DefaultDestination() != nullptr;
    destinationChecked_ = true;
  }
  if (!ready_) {
    // Checked again at the next line: the user may have set a printer up meanwhile.
    destinationChecked_ = false;
    return PrinterStatus::kNotReady;
  }
  job_ += PrintJobLine(line);
  return PrinterStatus::kReady;
}

PrinterStatus CupsPrinter::SendJob() {
  std::string text;
  text.swap(job_);
  destinationChecked_ = false;
  if (text.empty()) return PrinterStatus::kReady;
  const DestPointer dest = DefaultDestination();
  if (dest && SendText(*dest, text)) return PrinterStatus::kReady;
  std::cerr << "keyfox: the print job could not be sent: " << cupsLastErrorString() << '\n';
  return PrinterStatus::kOtherError;
}

void CupsPrinter::DiscardJob() {
  job_.clear();
  destinationChecked_ = false;
}

}  // namespace keyfox
