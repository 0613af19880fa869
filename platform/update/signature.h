#pragma once
// The checks of what the updaters download: the SHA-256 hash of a file and
// the Ed25519 signature of the update folder's manifest, made with the
// suite's update key. The public half of the key is a PEM file beside the
// programs; the private half never leaves the release's signing machine.
#include <optional>
#include <string>
#include <string_view>

namespace tav::ui {

// The 32 bytes of the hash.
std::string Sha256(std::string_view bytes);
// True only when publicKeyPem holds an Ed25519 public key and signature (64
// bytes) is its signature of message.
bool VerifyEd25519(std::string_view publicKeyPem, std::string_view message, std::string_view signature);

// A new key pair, as PEM texts; for the release's signing step and the
// tests, which sign their own update folders.
struct Ed25519KeyPair {
  std::string privatePem, publicPem;
};
std::optional<Ed25519KeyPair> MakeEd25519KeyPair();
// The 64-byte signature, or nullopt when the key is no Ed25519 private key.
std::optional<std::string> SignEd25519(std::string_view privateKeyPem, std::string_view message);

}  // namespace tav::ui
