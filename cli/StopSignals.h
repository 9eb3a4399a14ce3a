#pragma once

#include "platform/CancelToken.h"

namespace brimsel {

// A program stopped by a signal exits with 128 plus the signal's number.
constexpr int SignalExitBase = 128;

// SIGINT, SIGTERM and SIGHUP ask the batch to stop between two files: while the object lives,
// the first of them sets the token to its signal number and nothing else; a second one ends
// the program at once, as it would have without this object.
class TStopSignals {
 public:
  explicit TStopSignals(TCancelToken& token);
  ~TStopSignals();
  TStopSignals(const TStopSignals&) = delete;
  TStopSignals& operator=(const TStopSignals&) = delete;

  // The name of a signal this object catches ("SIGINT"), for messages.
  static const char* Name(int signal);
};

}  // namespace brimsel
