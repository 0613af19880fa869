// The manifest comes from the web: any bytes give a manifest or a refusal;
// one read back from its own text reads the same.
#include <cstdlib>
#include <string_view>

#include "files/update_manifest.h"
#include "tests/fuzz/fuzz_target.h"

TAVOLIN_FUZZ_TARGET(manifest) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (const auto m = tav::ReadManifest(text)) {
    const auto again =
        tav::ReadManifest(tav::SignedManifestText(tav::ManifestBody(m->release, m->entries), m->signature));
    if (!again || again->release != m->release || again->entries != m->entries || again->signedPart != m->signedPart)
      std::abort();
  }
  return 0;
}
