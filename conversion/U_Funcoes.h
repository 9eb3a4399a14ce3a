#pragma once

#include <string>

namespace brimsel {

// Puts a blank in place of each of the nine characters that are not allowed in Windows file
// names (\ / : * ? " < > |). The length never changes; nothing is trimmed. On UTF-8 text no
// byte of a multi-byte character is one of the nine, so the pass is byte by byte; the whole
// value is cleaned, bytes after a NUL included.
std::string CleanFileName(std::string value);

}  // namespace brimsel
