// A signed pack, end to end: built, loaded asynchronously into a child domain, instantiated by
// class name, unloaded with nothing surviving; and tampered packs refused with clear errors.
#include "runtime/modules/module_loader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>

#include "tests/runtime/display/fixture.h"

namespace qm::testing {
namespace {

// Builds the smallest content that still nests: MainRefMc places one Item named gamecontainer over
// states 1 to 2, its whole stateCount. It names no asset files, so build() can pass an empty asset
// map.
content::ContentSet episodeContent(std::string module) {
  content::ContentSet set;
  set.module = std::move(module);
  content::ClassDef item;
  item.name = "Item";
  item.stateCount = 2;
  item.look.width = 20;
  item.look.height = 20;
  content::ClassDef root;
  root.name = "MainRefMc";
  root.stateCount = 2;
  content::ChildPlacement p;
  p.name = "gamecontainer";
  p.className = "Item";
  p.fromState = 1;
  p.toState = 2;
  root.children.push_back(p);
  set.classes = {item, root};
  return set;
}

struct LoaderFixture : PlayerFixture {
  // Declared before loader, whose initializer reads keys.publicKey; members are initialized in
  // declaration order.
  pack::KeyPair keys = pack::generateKeyPair();
  ModuleLoader loader{player.events(), keys.publicKey};
  std::vector<uint8_t> build(const std::string& module, const pack::SecretKey* key = nullptr) {
    // A null key signs with the fixture's own key, which the loader accepts. Passing another key
    // gives a pack that is well formed but wrongly signed.
    auto bytes = pack::buildPack(episodeContent(module), {}, key ? *key : keys.secretKey);
    if (!bytes) throw std::runtime_error(bytes.error());
    return *bytes;
  }
  // Gives each load a domain of its own below the player's main domain, so one load's classes do
  // not mix with another's.
  std::shared_ptr<ClassDomain> childDomain(const std::string& name) {
    return ClassDomain::make(name, player.mainDomain(), player.context(), player.registry());
  }
  // Loads and returns the error text, "" on success.
  std::string loadError(std::vector<uint8_t> bytes, const std::string& expected) {
    // Stays in place if the callback does not run, so a lost answer is not mistaken for success,
    // which is "".
    std::string err = "(no answer)";
    loader.loadBytes(std::move(bytes), expected, childDomain(expected),
                     [&](Result<std::shared_ptr<ClassDomain>> r) { err = r ? "" : r.error(); });
    // Runs the queued completion without moving time on. It has to happen before the return,
    // because the callback writes to the local err by reference.
    player.advanceBy(0);
    return err;
  }
};

TEST(ModuleLoader, LoadsAsynchronouslyCreatesByNameAndUnloadsWithoutSurvivors) {
  LoaderFixture f;
  auto domain = f.childDomain("QL_1");
  bool answered = false;
  f.loader.loadBytes(f.build("QL_1"), "QL_1", domain, [&](auto r) {
    ASSERT_TRUE(r.ok()) << r.error();
    answered = true;
  });
  EXPECT_FALSE(answered);  // completion arrives on the main loop, not inside the call
  f.player.advanceBy(0);
  ASSERT_TRUE(answered);

  // Weak pointers, so the test itself does not keep the clips alive past unload().
  std::weak_ptr<Clip> root, engine;
  int ticks = 0;
  {
    // The only strong pointer the test holds; it ends with this block. Held any longer, it would
    // make root.expired() false after a correct unload.
    ClipPtr r = *domain->create("MainRefMc");
    f.player.stage().root()->addChild(r);
    root = r;
    engine = r->child("gamecontainer");
    // The timer is bound to the child's handle and the tween below to the root, so the unload has
    // both kinds of pending work to clear.
    f.player.every(
        1000, [&ticks] { ++ticks; }, r->child("gamecontainer")->handle());
    f.player.tweens().start(r, TweenProp::X, 100, 5.0);
  }
  // 1500 passes the 1000 mark once and stops short of 2000, hence exactly one tick.
  f.player.advanceBy(1500);
  EXPECT_EQ(ticks, 1);
  // Classes from the pack stay in the child domain and do not leak up into its parent.
  EXPECT_FALSE(f.player.mainDomain()->hasClass("MainRefMc"));

  domain->unload();
  EXPECT_TRUE(root.expired());
  EXPECT_TRUE(engine.expired());
  EXPECT_EQ(domain->liveInstances(), 0u);
  // A surviving timer would fire ten more times here, at 2000 up to 11000, so an unchanged count
  // shows that it is gone.
  f.player.advanceBy(10000);
  EXPECT_EQ(ticks, 1);
  EXPECT_EQ(f.player.scheduler().count(), 0u);
  EXPECT_EQ(f.player.tweens().count(), 0u);
}

TEST(ModuleLoader, RefusesTamperedForeignOrMalformedPacks) {
  LoaderFixture f;
  auto good = f.build("QL_3");
  // The untouched pack has to load first; otherwise the refusals below could have some cause other
  // than the change under test.
  ASSERT_EQ(f.loadError(good, "QL_3"), "");

  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* expected;
    const char* mentions;  // the error names the problem
  };
  auto flipped = good;
  // Flips the lowest bit of the middle byte and leaves the length as it was.
  flipped[flipped.size() / 2] ^= 0x01;
  pack::KeyPair other = pack::generateKeyPair();
  // Begins with a zip local header's signature, PK 3 4, and then breaks off.
  std::vector<uint8_t> junk = {'P', 'K', 3, 4, 0, 0, 1, 2, 3};
  const Case cases[] = {
      {"one changed byte", flipped, "QL_3", "QL_3"},
      {"signed with another key", f.build("QL_3", &other.secretKey), "QL_3", "signature"},
      {"another module's name", good, "QL_4", "QL_"},
      {"not a pack at all", junk, "QL_3", "QL_3"},
      {"empty", {}, "QL_3", "QL_3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string err = f.loadError(c.bytes, c.expected);
    EXPECT_NE(err, "");
    EXPECT_NE(err.find(c.mentions), std::string::npos) << err;
    // The direct check has to refuse whatever the asynchronous load refused.
    EXPECT_FALSE(f.loader.verify(c.bytes, c.expected).ok());
  }
}

// A module's assets are views into the file's bytes as they were read and checked, never into
// the file itself: a file changed on disk after its load changes nothing loaded (and is refused
// when it is loaded again).
TEST(ModuleLoader, AFileChangedAfterItWasLoadedChangesNothingLoaded) {
  LoaderFixture f;
  // Twelve bytes with a recognisable pattern, so that they can be found again inside the finished
  // pack.
  const std::vector<uint8_t> sound = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
  content::ContentSet set = episodeContent("QL_2");
  content::ClassDef ding;
  ding.name = "Ding_2";
  ding.kind = "sound";
  ding.sound = "assets/sounds/ding.ogg";
  set.classes.push_back(ding);
  auto pack = pack::buildPack(set, {{ding.sound, sound}}, f.keys.secretKey);
  ASSERT_TRUE(pack) << pack.error();
  // Finding the raw bytes works because the pack stores its entries uncompressed.
  const auto at = std::search(pack->begin(), pack->end(), sound.begin(), sound.end());
  ASSERT_NE(at, pack->end());
  // Skips the four letters OggS, so the byte overwritten later is the 1 that follows them.
  const auto soundOffset = at - pack->begin() + 4;

  const std::string path = ::testing::TempDir() + "qm_changed_QL_2.qpk";
  // The temporary stream closes at the end of this statement, so the whole file is on disk before
  // loadFile() runs.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(pack->data()),
             static_cast<std::streamsize>(pack->size()));
  auto domain = f.childDomain("QL_2");
  std::string err = "(no answer)";
  f.loader.loadFile(path, "QL_2", domain, [&](auto r) { err = r ? "" : r.error(); });
  {
    // Opening with both in and out keeps the existing contents, where out alone would truncate
    // them. The block closes the file, which flushes the change before the completion runs.
    std::fstream file(path, std::ios::binary | std::ios::in | std::ios::out);
    file.seekp(soundOffset);
    file.put('X');
  }
  f.player.advanceBy(0);
  ASSERT_EQ(err, "");
  const SharedBytes* loaded = domain->soundOf("Ding_2");
  ASSERT_NE(loaded, nullptr);
  // The loaded sound still has 1 at index 4, not the X now on disk.
  EXPECT_EQ(loaded->copy(), sound);

  std::string again = "(no answer)";
  f.loader.loadFile(path, "QL_2", f.childDomain("QL_2"),
                    [&](auto r) { again = r ? "" : r.error(); });
  f.player.advanceBy(0);
  EXPECT_NE(again.find("does not match its hash"), std::string::npos) << again;
  std::remove(path.c_str());
}

TEST(ModuleLoader, MissingFileIsAQueuedError) {
  LoaderFixture f;
  // Starts empty, so the first check shows that no error was reported inside loadFile() itself.
  std::string err;
  f.loader.loadFile("/nonexistent/QL_9.qpk", "QL_9", f.childDomain("QL_9"),
                    [&](auto r) { err = r ? "" : r.error(); });
  EXPECT_EQ(err, "");
  f.player.advanceBy(0);
  EXPECT_NE(err.find("QL_9"), std::string::npos);
}

}  // namespace
}  // namespace qm::testing
