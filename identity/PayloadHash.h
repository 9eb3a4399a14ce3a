#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

struct XXH3_state_s;

namespace brimsel {

// The XXH3-128 hash of an audio payload fed in pieces, in order. The value is the hash's
// canonical (big-endian) form, the same on every machine.
class TPayloadHash {
 public:
  TPayloadHash();
  ~TPayloadHash();
  TPayloadHash(const TPayloadHash&) = delete;
  TPayloadHash& operator=(const TPayloadHash&) = delete;

  bool Ready() const { return FState != nullptr; }
  void Add(std::span<const std::uint8_t> bytes);
  std::array<std::uint8_t, 16> Value() const;

 private:
  struct Free {
    void operator()(XXH3_state_s* state) const;
  };
  std::unique_ptr<XXH3_state_s, Free> FState;
};

// The MD5 of PCM samples packed as FLAC packs them for its signature (interleaved, little-endian,
// signed, whole bytes per sample), through OpenSSL's EVP interface.
class TSampleSignature {
 public:
  TSampleSignature();
  ~TSampleSignature();
  TSampleSignature(const TSampleSignature&) = delete;
  TSampleSignature& operator=(const TSampleSignature&) = delete;

  bool Ready() const { return FReady; }
  void Add(std::span<const std::uint8_t> bytes);
  // The signature; false when the digest could not be made. Ends the signature.
  bool Finish(std::array<std::uint8_t, 16>& value);

 private:
  struct Free {
    void operator()(void* context) const;
  };
  std::unique_ptr<void, Free> FContext;
  bool FReady = false;
};

}  // namespace brimsel
