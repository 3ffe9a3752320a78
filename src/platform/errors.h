#pragma once
// Run-time failures travel to the one error handler as an exception carrying a numeric
// error code; the handler picks its screen by the code.

#include <stdexcept>
#include <string>

namespace keyfox {

namespace error_code {
inline constexpr int kOutOfMemory = 7;
inline constexpr int kOutOfStringSpace = 14;
inline constexpr int kPrinterNotReady = 25;
inline constexpr int kPrinterOutOfPaper = 27;
inline constexpr int kNoPrinter = 68;  // the PC's "device unavailable"
inline constexpr int kBadFileName = 52;
inline constexpr int kFileNotFound = 53;
inline constexpr int kDeviceIoError = 57;
inline constexpr int kDiskFull = 61;
inline constexpr int kInputPastEnd = 62;
inline constexpr int kPermissionDenied = 70;
inline constexpr int kPathAccessError = 75;
inline constexpr int kInternalError = 51;
}  // namespace error_code

class RunTimeError : public std::runtime_error {
 public:
  // systemError: the errno behind a failure of the operating system, 0 for none.
  RunTimeError(int code, const std::string& detail, int systemError = 0)
      : std::runtime_error(detail), code_(code), systemError_(systemError) {}
  int code() const { return code_; }
  int systemError() const { return systemError_; }

 private:
  int code_;
  int systemError_;
};

}  // namespace keyfox
