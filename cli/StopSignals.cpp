#include "cli/StopSignals.h"

#include <signal.h>

#include <array>
#include <atomic>

namespace brimsel {

namespace {

struct CaughtSignal {
  int Signal;
  const char* Name;
};

// The signals that stop a batch: Ctrl-C, a polite kill, a terminal that went away.
constexpr std::array<CaughtSignal, 3> CaughtSignals = {{
    {SIGINT, "SIGINT"},
    {SIGTERM, "SIGTERM"},
    {SIGHUP, "SIGHUP"},
}};

// The token the handler sets; one object at a time installs it.
std::atomic<TCancelToken*> Target{nullptr};

extern "C" void SetStopToken(int signal) {
  TCancelToken* token = Target.load();
  // A second stop signal, of any kind, ends the program the usual way (its default action, once
  // this handler returns).
  if (token == nullptr || token->Cancelled()) {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(signal, &action, nullptr);
    raise(signal);
    return;
  }
  token->Cancel(signal);
}

}  // namespace

TStopSignals::TStopSignals(TCancelToken& token) {
  Target.store(&token);
  struct sigaction action {};
  action.sa_handler = SetStopToken;
  sigemptyset(&action.sa_mask);
  // Restarted system calls keep the output whole; the handler is used once, so that a second
  // signal ends a program that waits (at a question, say) the usual way; a second signal of
  // another kind does the same through the handler.
  action.sa_flags = static_cast<int>(SA_RESTART | SA_RESETHAND);
  for (const CaughtSignal& caught : CaughtSignals) sigaction(caught.Signal, &action, nullptr);
}

TStopSignals::~TStopSignals() {
  struct sigaction action {};
  action.sa_handler = SIG_DFL;
  sigemptyset(&action.sa_mask);
  for (const CaughtSignal& caught : CaughtSignals) sigaction(caught.Signal, &action, nullptr);
  Target.store(nullptr);
}

const char* TStopSignals::Name(int signal) {
  for (const CaughtSignal& caught : CaughtSignals) {
    if (caught.Signal == signal) return caught.Name;
  }
  return "a signal";
}

}  // namespace brimsel
