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

constexpr std::string_view kStoppedState = "5";  // IPP printer-state "stopped"

std::string_view OptionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string_view{} : std::string_view(value);
}

// A state reason keyword, with or without its -error, -warning or -report suffix.
bool IsPaperReason(std::string_view reason) {
  return reason.starts_with("media-empty") || reason.starts_with("media-needed");
}

PrinterStatus CurrentStatus() {
  const DestPointer dest = DefaultDestination();
  if (!dest) return PrinterStatus::kNoPrinter;
  return PrinterStatusOf(OptionOf(*dest, "printer-state"), OptionOf(*dest, "printer-is-accepting-jobs"),
                         OptionOf(*dest, "printer-state-reasons"));
}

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

PrinterStatus PrinterStatusOf(std::string_view state, std::string_view acceptingJobs, std::string_view stateReasons) {
  while (!stateReasons.empty()) {
    const auto comma = stateReasons.find(',');
    if (IsPaperReason(stateReasons.substr(0, comma))) return PrinterStatus::kOutOfPaper;
    stateReasons = comma == std::string_view::npos ? std::string_view{} : stateReasons.substr(comma + 1);
  }
  if (state == kStoppedState || acceptingJobs == "false") return PrinterStatus::kNotReady;
  return PrinterStatus::kReady;
}

PrinterStatus CupsPrinter::PrintLine(std::string_view line) {
  if (!destinationChecked_) {
    status_ = CurrentStatus();
    destinationChecked_ = true;
  }
  if (status_ != PrinterStatus::kReady) {
    // Checked again at the next line: the user may have set a printer up meanwhile.
    destinationChecked_ = false;
    return status_;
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
