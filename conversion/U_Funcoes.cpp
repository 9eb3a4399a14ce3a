#include "conversion/U_Funcoes.h"

#include <array>

namespace brimsel {

namespace {

// The characters Windows forbids in file names, each replaced by one blank.
constexpr std::array<char, 9> Forbidden = {'\\', '/', ':', '*', '?', '"', '<', '>', '|'};

bool IsForbidden(char c) {
  for (const char forbidden : Forbidden) {
    if (c == forbidden) return true;
  }
  return false;
}

}  // namespace

std::string CleanFileName(std::string value) {
  for (char& c : value) {
    if (IsForbidden(c)) c = ' ';
  }
  return value;
}

}  // namespace brimsel
