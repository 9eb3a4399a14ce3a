#pragma once

#include <unistd.h>

#include <utility>

namespace brimsel {

// A file descriptor owned by one object and closed when it goes. Close() reports the result of
// the close itself, which matters after writing: a failed close can mean lost data.
class TUniqueFd {
 public:
  TUniqueFd() = default;
  explicit TUniqueFd(int fd) : FFd(fd) {}
  ~TUniqueFd() { Close(); }
  TUniqueFd(TUniqueFd&& other) noexcept : FFd(std::exchange(other.FFd, -1)) {}
  TUniqueFd& operator=(TUniqueFd&& other) noexcept {
    if (this != &other) {
      Close();
      FFd = std::exchange(other.FFd, -1);
    }
    return *this;
  }
  TUniqueFd(const TUniqueFd&) = delete;
  TUniqueFd& operator=(const TUniqueFd&) = delete;

  int Get() const { return FFd; }
  bool IsOpen() const { return FFd >= 0; }
  bool Close() {
    if (FFd < 0) return true;
    return ::close(std::exchange(FFd, -1)) == 0;
  }

 private:
  int FFd = -1;
};

}  // namespace brimsel
