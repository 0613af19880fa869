/*
 * Hashes bytes with SHA-256 and makes, signs with and checks against Ed25519 keys held as PEM
 * texts, all through OpenSSL. Signing and checking parse their key text afresh and confirm the key
 * type before use, so no state lasts between calls. The OpenSSL objects sit in unique_ptr owners,
 * which free them on every early return. Failure comes back as an empty string, false or nullopt.
 */
#include "platform/update/signature.h"

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>

#include <memory>

namespace tav::ui {
namespace {

struct BioFree {
  void operator()(BIO* b) const { BIO_free(b); }
};
struct KeyFree {
  void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
};
struct MdCtxFree {
  void operator()(EVP_MD_CTX* c) const { EVP_MD_CTX_free(c); }
};
using Bio = std::unique_ptr<BIO, BioFree>;
using Key = std::unique_ptr<EVP_PKEY, KeyFree>;
using MdCtx = std::unique_ptr<EVP_MD_CTX, MdCtxFree>;

// The BIO reads text in place without copying it, so text must outlive the BIO. The cap of
// 1,048,576 bytes also keeps the size within the int OpenSSL takes.
Bio MemoryBio(std::string_view text) {
  if (text.size() > (1u << 20)) return nullptr;
  return Bio(BIO_new_mem_buf(text.data(), static_cast<int>(text.size())));
}

// The pointer leads into the BIO's own buffer, so the bytes are copied out before the BIO is
// freed.
std::string BioText(BIO* bio) {
  char* data = nullptr;
  const long size = BIO_get_mem_data(bio, &data);
  return size > 0 ? std::string(data, static_cast<size_t>(size)) : std::string();
}

bool IsEd25519(const Key& key) { return key && EVP_PKEY_get_base_id(key.get()) == EVP_PKEY_ED25519; }

}  // namespace

std::string Sha256(std::string_view bytes) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest, &size, EVP_sha256(), nullptr) != 1) return {};
  return std::string(reinterpret_cast<const char*>(digest), size);
}

bool VerifyEd25519(std::string_view publicKeyPem, std::string_view message, std::string_view signature) {
  if (signature.size() != 64) return false;
  const Bio bio = MemoryBio(publicKeyPem);
  if (!bio) return false;
  const Key key(PEM_read_bio_PUBKEY(bio.get(), nullptr, nullptr, nullptr));
  if (!IsEd25519(key)) return false;
  const MdCtx ctx(EVP_MD_CTX_new());
  // Ed25519 does its own hashing, so the digest argument must stay null and the message goes in
  // whole.
  if (!ctx || EVP_DigestVerifyInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return false;
  // Only 1 means a match; 0 and negative results both end as false.
  return EVP_DigestVerify(ctx.get(), reinterpret_cast<const unsigned char*>(signature.data()), signature.size(),
                          reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
}

std::optional<Ed25519KeyPair> MakeEd25519KeyPair() {
  const Key key(EVP_PKEY_Q_keygen(nullptr, nullptr, "ED25519"));
  if (!key) return std::nullopt;
  const Bio priv(BIO_new(BIO_s_mem())), pub(BIO_new(BIO_s_mem()));
  // With no cipher given, the private PEM text comes out unencrypted.
  if (!priv || !pub || PEM_write_bio_PrivateKey(priv.get(), key.get(), nullptr, nullptr, 0, nullptr, nullptr) != 1 ||
      PEM_write_bio_PUBKEY(pub.get(), key.get()) != 1) {
    return std::nullopt;
  }
  return Ed25519KeyPair{BioText(priv.get()), BioText(pub.get())};
}

std::optional<std::string> SignEd25519(std::string_view privateKeyPem, std::string_view message) {
  const Bio bio = MemoryBio(privateKeyPem);
  if (!bio) return std::nullopt;
  const Key key(PEM_read_bio_PrivateKey(bio.get(), nullptr, nullptr, nullptr));
  if (!IsEd25519(key)) return std::nullopt;
  const MdCtx ctx(EVP_MD_CTX_new());
  if (!ctx || EVP_DigestSignInit(ctx.get(), nullptr, nullptr, nullptr, key.get()) != 1) return std::nullopt;
  std::string signature(64, '\0');
  // Holds the buffer's room on entry and the length written on return.
  size_t size = signature.size();
  if (EVP_DigestSign(ctx.get(), reinterpret_cast<unsigned char*>(signature.data()), &size,
                     reinterpret_cast<const unsigned char*>(message.data()), message.size()) != 1 ||
      size != 64) {
    return std::nullopt;
  }
  return signature;
}

}  // namespace tav::ui
