/*
 * Wraps two streaming digests, xxHash's XXH3-128 and OpenSSL's MD5, so that a payload can be
 * hashed in blocks without being held whole. Both get their state at construction and take bytes
 * through Add in order; a failed setup leaves them not ready, and Add then does nothing. The XXH3
 * value can be read repeatedly, while the MD5 can be finished once.
 */
#include "identity/PayloadHash.h"

#include <openssl/evp.h>
#include <xxhash.h>

namespace brimsel {

void TPayloadHash::Free::operator()(XXH3_state_s* state) const {
  XXH3_freeState(state);
}

TPayloadHash::TPayloadHash() : FState(XXH3_createState()) {
  if (FState && XXH3_128bits_reset(FState.get()) != XXH_OK) FState.reset();
}

TPayloadHash::~TPayloadHash() = default;

void TPayloadHash::Add(std::span<const std::uint8_t> bytes) {
  if (FState && !bytes.empty()) XXH3_128bits_update(FState.get(), bytes.data(), bytes.size());
}

std::array<std::uint8_t, 16> TPayloadHash::Value() const {
  std::array<std::uint8_t, 16> value{};
  // Without a state the result is sixteen zero bytes, so a caller has to ask Ready to tell that
  // from a hash.
  if (!FState) return value;
  XXH128_canonical_t canonical;
  XXH128_canonicalFromHash(&canonical, XXH3_128bits_digest(FState.get()));
  static_assert(sizeof(canonical.digest) == 16);
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = canonical.digest[i];
  return value;
}

void TSampleSignature::Free::operator()(void* context) const {
  EVP_MD_CTX_free(static_cast<EVP_MD_CTX*>(context));
}

TSampleSignature::TSampleSignature() : FContext(EVP_MD_CTX_new()) {
  FReady = FContext &&
           EVP_DigestInit_ex(static_cast<EVP_MD_CTX*>(FContext.get()), EVP_md5(), nullptr) == 1;
}

TSampleSignature::~TSampleSignature() = default;

void TSampleSignature::Add(std::span<const std::uint8_t> bytes) {
  if (!FReady || bytes.empty()) return;
  // One failed update clears the flag for good, so Finish cannot hand out the MD5 of a partial
  // input.
  FReady =
      EVP_DigestUpdate(static_cast<EVP_MD_CTX*>(FContext.get()), bytes.data(), bytes.size()) == 1;
}

bool TSampleSignature::Finish(std::array<std::uint8_t, 16>& value) {
  if (!FReady) return false;
  // Finalizing ends the context's use, so from here on Add is ignored and a second Finish returns
  // false.
  FReady = false;
  unsigned int length = 0;
  std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
  if (EVP_DigestFinal_ex(static_cast<EVP_MD_CTX*>(FContext.get()), digest.data(), &length) != 1 ||
      length != value.size()) {
    return false;
  }
  for (std::size_t i = 0; i < value.size(); ++i) value[i] = digest[i];
  return true;
}

}  // namespace brimsel
