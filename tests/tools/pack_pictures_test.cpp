// Pictures as the build packs them: every picture a class of a built pack names is in the signed
// pack at its class's size and at twice it, and the example's lamp went the whole way from its
// SVG.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "runtime/content/content_io.h"
#include "runtime/pack/pack.h"

namespace fs = std::filesystem;

namespace qm::pack {
namespace {

std::vector<std::uint8_t> slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The size of a PNG entry, or 0 x 0 when it does not decode.
std::pair<int, int> sizeOf(const SharedBytes& png) {
  SDL_RWops* rw = SDL_RWFromConstMem(png.data(), static_cast<int>(png.size()));
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s) return {0, 0};
  std::pair<int, int> wh{s->w, s->h};
  SDL_FreeSurface(s);
  return wh;
}

TEST(PackPictures, EveryNamedPictureIsPackedAtBothSizes) {
  const fs::path packs = QM_PACK_DIR;
  std::string keyHex;
  {
    std::ifstream in(packs / "signing.pub");
    std::getline(in, keyHex);
  }
  auto key = publicKeyFromHex(keyHex);
  ASSERT_TRUE(key) << key.error();

  std::set<std::string> pictured;
  for (const auto& e : fs::directory_iterator(packs)) {
    if (e.path().extension() != ".qpk") continue;
    const std::string module = e.path().stem().string();
    auto bytes = slurp(e.path());
    auto pack = openPack(bytes, module, *key);
    ASSERT_TRUE(pack) << module << ": " << pack.error();
    for (const auto& c : pack->content.classes) {
      for (const auto& [state, picture] : c.pictures) {
        SCOPED_TRACE(module + "." + c.name + " " + picture);
        pictured.insert(module + "." + c.name);
        for (int density : {1, 2}) {
          auto it =
              pack->assets.find(content::pictureEntry(c.name, picture, density == 1 ? "" : "@2x"));
          ASSERT_NE(it, pack->assets.end()) << density << "x";
          auto [w, h] = sizeOf(it->second);
          EXPECT_NEAR(w, c.look.width * density, density) << density << "x";
          EXPECT_NEAR(h, c.look.height * density, density) << density << "x";
        }
      }
    }
  }
  EXPECT_TRUE(pictured.count("Example.ExampleLamp"));
}

}  // namespace
}  // namespace qm::pack
