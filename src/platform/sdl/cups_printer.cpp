#include "platform/sdl/cups_printer.h"

#include <cups/cups.h>

#include <chrono>
#include <iostream>
#include <memory>

namespace keyfox {
namespace {

constexpr std::string_view kLineEnd = "\r\n";
constexpr const char* kJobTitle = "Keyfox";
// A job goes to the server in blocks of this size.
constexpr std::size_t kWriteBlockBytes = 64 * 1024;
// How often a wait for the server looks at its deadline and the cancel flag.
constexpr double kServerPollSeconds = 0.1;

// When a wait for the server gives up: at its deadline, or once the caller cancels.
struct ServerDeadline {
  std::chrono::steady_clock::time_point at;
  const CancelFlag* cancel;
};

// libcups calls this each time a wait went kServerPollSeconds without an answer: 1 waits
// on, 0 gives the request up.
int KeepWaiting(http_t* /*http*/, void* data) {
  const auto& deadline = *static_cast<const ServerDeadline*>(data);
  return !deadline.cancel->load() && std::chrono::steady_clock::now() < deadline.at ? 1 : 0;
}

// A connection of its own to the print server, whose every wait ends by the deadline.
class ServerConnection {
 public:
  explicit ServerConnection(const CancelFlag& cancel)
      : deadline_{std::chrono::steady_clock::now() + kPrintServerTimeout, &cancel} {
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1,
                         static_cast<int>(kPrintServerTimeout.count()), nullptr);
    if (http_ != nullptr) httpSetTimeout(http_, kServerPollSeconds, &KeepWaiting, &deadline_);
  }
  ~ServerConnection() {
    if (http_ != nullptr) httpClose(http_);
  }
  ServerConnection(const ServerConnection&) = delete;
  ServerConnection& operator=(const ServerConnection&) = delete;

  http_t* Http() const { return http_; }
  // Whether a wait ended because the deadline passed or the caller cancelled, rather than
  // with the server's answer.
  bool GaveUp() const {
    return deadline_.cancel->load() || std::chrono::steady_clock::now() >= deadline_.at;
  }
  // A request that has to move much data may take as long again from here.
  void Extend() { deadline_.at = std::chrono::steady_clock::now() + kPrintServerTimeout; }

 private:
  ServerDeadline deadline_;
  http_t* http_ = nullptr;
};

struct DestDeleter {
  void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPointer = std::unique_ptr<cups_dest_t, DestDeleter>;

DestPointer DefaultDestination(const ServerConnection& server) {
  if (server.Http() == nullptr) return nullptr;
  return DestPointer(cupsGetNamedDest(server.Http(), nullptr, nullptr));
}

constexpr std::string_view kStoppedState = "5";  // IPP printer-state "stopped"

std::string_view OptionOf(const cups_dest_t& dest, const char* name) {
  const char* value = cupsGetOption(name, dest.num_options, dest.options);
  return value == nullptr ? std::string_view{} : std::string_view(value);
}

// A state reason keyword, with or without its -error, -warning or -report suffix.
bool IsPaperReason(std::string_view reason) {
  return reason.starts_with("media-empty") || reason.starts_with("media-needed");
}

PrinterStatus CurrentStatus(const CancelFlag& cancel) {
  const ServerConnection server(cancel);
  const DestPointer dest = DefaultDestination(server);
  // A server that answers without a default destination has no printer set up; one that
  // does not answer in time may still have one that is busy or off.
  if (!dest) return server.GaveUp() ? PrinterStatus::kNotReady : PrinterStatus::kNoPrinter;
  return PrinterStatusOf(OptionOf(*dest, "printer-state"),
                         OptionOf(*dest, "printer-is-accepting-jobs"),
                         OptionOf(*dest, "printer-state-reasons"));
}

// Sends the text as one job, block by block; false when any step fails or times out.
bool SendText(ServerConnection& server, const cups_dest_t& dest, std::string_view text) {
  http_t* http = server.Http();
  const int jobId = cupsCreateJob(http, dest.name, kJobTitle, 0, nullptr);
  if (jobId <= 0) return false;
  bool sent = cupsStartDocument(http, dest.name, jobId, kJobTitle, CUPS_FORMAT_TEXT, 1) ==
              HTTP_STATUS_CONTINUE;
  for (std::size_t at = 0; sent && at < text.size(); at += kWriteBlockBytes) {
    server.Extend();
    const std::string_view block = text.substr(at, kWriteBlockBytes);
    sent = cupsWriteRequestData(http, block.data(), block.size()) == HTTP_STATUS_CONTINUE;
  }
  // Finishing also closes a document whose writing failed.
  server.Extend();
  sent = cupsFinishDocument(http, dest.name) == IPP_STATUS_OK && sent;
  if (!sent) cupsCancelJob2(http, dest.name, jobId, 0);
  return sent;
}

}  // namespace

std::string PrintJobLine(std::string_view line) {
  std::string text(line);
  text += kLineEnd;
  return text;
}

PrinterStatus PrinterStatusOf(std::string_view state, std::string_view acceptingJobs,
                              std::string_view stateReasons) {
  while (!stateReasons.empty()) {
    const auto comma = stateReasons.find(',');
    if (IsPaperReason(stateReasons.substr(0, comma))) return PrinterStatus::kOutOfPaper;
    stateReasons =
        comma == std::string_view::npos ? std::string_view{} : stateReasons.substr(comma + 1);
  }
  if (state == kStoppedState || acceptingJobs == "false") return PrinterStatus::kNotReady;
  return PrinterStatus::kReady;
}

PrinterStatus CupsPrinter::PrintLine(std::string_view line, const CancelFlag& cancel) {
  if (!destinationChecked_) {
    status_ = CurrentStatus(cancel);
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

PrinterStatus CupsPrinter::SendJob(const CancelFlag& cancel) {
  std::string text;
  text.swap(job_);
  destinationChecked_ = false;
  if (text.empty()) return PrinterStatus::kReady;
  ServerConnection server(cancel);
  const DestPointer dest = DefaultDestination(server);
  if (dest && SendText(server, *dest, text)) return PrinterStatus::kReady;
  std::cerr << "keyfox: the print job could not be sent: "
            << (cancel.load() ? "cancelled" : cupsLastErrorString()) << '\n';
  return PrinterStatus::kOtherError;
}

void CupsPrinter::DiscardJob() {
  job_.clear();
  destinationChecked_ = false;
}

}  // namespace keyfox
