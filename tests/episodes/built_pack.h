#pragma once
// An episode's pack as the build signs it, opened once for a test suite: its classes by name and
// the placements each state of a class shows. A suite names its module and its scene class:
//   class Ep2Pack : public BuiltPack<Ep2Pack> { public: static constexpr const char* kModule =
//   "QL_2"; static constexpr const char* kScene = "Ep2Scene"; };
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "runtime/content/content_io.h"
#include "runtime/pack/pack.h"

namespace qm::pack {

template <class Self>
class BuiltPack : public ::testing::Test {
 protected:
  using ClassDef = content::ClassDef;
  using ChildPlacement = content::ChildPlacement;

  static void SetUpTestSuite() {
    const std::filesystem::path packs = QM_PACK_DIR;
    std::string keyHex;
    std::ifstream in(packs / "signing.pub");
    std::getline(in, keyHex);
    auto key = publicKeyFromHex(keyHex);
    ASSERT_TRUE(key) << key.error();
    std::ifstream file(packs / (std::string(Self::kModule) + ".qpk"), std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(file),
                                    std::istreambuf_iterator<char>()};
    auto opened = openPack(bytes, Self::kModule, *key);
    ASSERT_TRUE(opened) << opened.error();
    pack_ = new LoadedPack(std::move(*opened));
  }
  static void TearDownTestSuite() {
    delete pack_;
    pack_ = nullptr;
  }

  static const ClassDef& cls(const std::string& name) {
    const ClassDef* c = pack_->content.find(name);
    if (!c) throw std::runtime_error("no class " + name);
    return *c;
  }
  // The placement `name` of class `parent` that its state `state` shows.
  static const ChildPlacement* child(const ClassDef& parent, const std::string& name,
                                     int state = 1) {
    for (const auto& ch : parent.children)
      if (ch.name == name && ch.fromState <= state && state <= ch.toState) return &ch;
    return nullptr;
  }
  static const ClassDef& of(const ClassDef& parent, const std::string& name, int state = 1) {
    const ChildPlacement* ch = child(parent, name, state);
    if (!ch) throw std::runtime_error("no child " + name + " in " + parent.name);
    return cls(ch->className);
  }
  // The class at a path of instance names from the scene clip, each at the state given.
  static const ClassDef& at(std::initializer_list<std::pair<const char*, int>> path) {
    const ClassDef* c = &cls(Self::kScene);
    for (const auto& [name, state] : path) c = &of(*c, name, state);
    return *c;
  }
  static std::vector<std::string> labelsOf(const ClassDef& c, int n) {
    const auto* s = c.state(n);
    return s ? s->labels : std::vector<std::string>{};
  }
  static int label(const ClassDef& c, const char* l) { return c.stateOfLabel(l); }
  // Hint n's arrow `hand` ends beside the point its glow `mcHintVis` marks: its tip (the top-right
  // corner) a little down and left of the point, the point itself left uncovered.
  static void expectArrowBeside(const ClassDef& layer, int n) {
    const ChildPlacement* hand = child(layer, "hand", n);
    const ChildPlacement* at = child(layer, "mcHintVis", n);
    ASSERT_TRUE(hand && at) << n;
    const auto& look = cls(hand->className).look;
    const double tipX = hand->x + look.width, tipY = hand->y;
    EXPECT_TRUE(tipX < at->x && tipX > at->x - 30 && tipY > at->y && tipY < at->y + 30) << n;
  }
  // The classes that name two pictures for their states but draw them alike (the same bytes at
  // the design size): states a player cannot tell apart by sight.
  static std::vector<std::string> lookAlikes() {
    std::vector<std::string> out;
    for (const auto& c : pack_->content.classes) {
      std::map<std::vector<std::uint8_t>, std::string> seen;
      for (const auto& [state, name] : c.pictures) {
        auto a = pack_->assets.find("assets/images/" + c.name + "/" + name + ".png");
        if (a == pack_->assets.end()) continue;
        auto [it, fresh] = seen.emplace(a->second.copy(), name);
        if (!fresh && it->second != name) out.push_back(c.name + " " + it->second + "/" + name);
      }
    }
    return out;
  }

  static inline LoadedPack* pack_ = nullptr;
};

}  // namespace qm::pack
