#pragma once
// SHA-256 through libcrypto's own SHA-256, which uses the processor's SHA instructions: summing
// every byte of a back-up or of a sheet costs little beside reading it. Its direct functions,
// not the EVP interface: that one loads libcrypto's providers, a couple of megabytes, for a sum
// these functions make the same.

#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/sha.h>

#include <QByteArray>
#include <QByteArrayView>

namespace backup {

class Sha256 {
 public:
  Sha256() { Reset(); }
  void Reset() { SHA256_Init(&context_); }
  void Add(const char* data, qint64 size) { SHA256_Update(&context_, data, size_t(size)); }
  void Add(QByteArrayView bytes) { Add(bytes.data(), bytes.size()); }
  // The digest in hexadecimal; the sum starts again afterwards.
  QByteArray Hex() {
    unsigned char digest[SHA256_DIGEST_LENGTH];
    SHA256_Final(digest, &context_);
    Reset();
    return QByteArray(reinterpret_cast<const char*>(digest), SHA256_DIGEST_LENGTH).toHex();
  }

 private:
  SHA256_CTX context_{};
};

}  // namespace backup
