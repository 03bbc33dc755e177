#pragma once
// The room-engine test episode's pack loaded the way the flow loads a pack and handed over, its
// tables set apart first where a test plays one of the engine's variants.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/game/quillmere_game.h"
#include "runtime/display/stage.h"
#include "tests/fixtures/rooms/fixture_rooms.h"
#include "tests/shell/episode_handover.h"
#include "tests/shell/pause_fake_episode.h"
#include "tests/shell/shell_fixture.h"

namespace qm::testing {

struct RoomsPack {
  ShellFixture f;
  std::shared_ptr<ClassDomain> domain;
  ClipPtr root;
  std::shared_ptr<FixtureRooms> gc;

  // Loads the pack; `setUp` changes the instance's tables; then a new game (or `record`) starts
  // in the office.
  void start(const std::function<void(FixtureRooms&)>& setUp = {}, RecordRef record = nullptr) {
    addEpisodeBehaviours(&FixtureRooms::registerWith);
    f.dataDir = std::string(QM_TEST_BUILD_DIR) + "/test-rooms-packs";
    startToMenus(f);
    loadPackagedEpisode(f, "QL_1", domain, root);
    ASSERT_TRUE(root);
    gc = std::dynamic_pointer_cast<FixtureRooms>(root->child("gamecontainer"));
    ASSERT_TRUE(gc);
    if (setUp) setUp(*gc);
    f.shell().Game[1] = record ? record : makeRecord();
    handOverEpisode(f, *gc, 1);
    ASSERT_EQ(gc->sceneLabel(), "main1");
  }
  Stage& stage() { return f.host->player().stage(); }
  ClipPtr at(std::string_view path) const { return gc->gameMc()->find(path); }
  static Point centre(const Clip& c) { return c.stageBounds().centre(); }
  void press(const ClipPtr& c) {
    ASSERT_TRUE(c);
    const Point p = centre(*c);
    stage().pointerDown(p);
    stage().pointerUp(p);
  }
  void press(std::string_view path) { press(at(path)); }
  void drag(const ClipPtr& from, Point to) {
    ASSERT_TRUE(from);
    Point a = centre(*from);
    stage().pointerDown(a);
    for (int i = 1; i <= 6; ++i) {
      f.wait(42);
      stage().pointerMove({a.x + (to.x - a.x) * i / 6, a.y + (to.y - a.y) * i / 6});
    }
    f.wait(42);
    stage().pointerUp(to);
  }
  // Opens close-up k of the office through its hotspot.
  void openCloseUp(int k) {
    press("room.mov" + std::to_string(k));
    f.wait(50);
  }
  std::vector<int> strip() const { return gc->stripItems(); }
  ClipPtr slotOf(int item) const {
    for (int k = 1; k <= engine::RoomEngine::kSlots; ++k)
      if (gc->placed(k) && gc->slot(k)->state() == item) return gc->slot(k);
    return nullptr;
  }
};

}  // namespace qm::testing
