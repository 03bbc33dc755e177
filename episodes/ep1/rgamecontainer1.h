#pragma once
// Episode 1 on the room engine: its tables (items and their names, music, record keys) and its
// rules (scene handlers, resume rules). Its rooms and puzzles come with the rooms themselves.
#include <array>
#include <string>
#include <vector>

#include "engine/room_engine.h"
#include "episodes/ep1/ep1_rules.h"

namespace qm::ep1 {

// One resume rule: when it holds, the scene moves at once to `scene`.
struct ResumeRule {
  bool (*holds)(const engine::RoomEngine&);
  const char* scene;
};

class Rgamecontainer1 : public engine::RoomEngine {
 public:
  static constexpr const char* kBehaviour = "Rgamecontainer1";
  static constexpr int kItems = 8;

  // Item names by language position (the shell's `str3`, 1 to 26), entry 0 empty.
  static const std::vector<std::array<std::string, kItems + 1>>& itemNameTables();
  // strInventoryObject<str3>[item]; the English name for a position outside 1..26, "" for an
  // item outside 1..8.
  static std::string itemName(int str3, int item);
  static const std::vector<ResumeRule>& resumeTable();
  static const engine::EpisodeTables& episodeTables();

  // The hint choice: the context from the scene and the close-up clip, then the first of its
  // rules that holds, shown through showHint.
  void HintCountFun1();
  std::string hintContext() const;
  HintView hintView() const;
  bool guided() const { return flag("toturial1") && !flag("toturial2"); }

  // The story scenes: the dialogue "zoom2" (opening and ending) and the cutscene "zoom3".
  void zoom2Handler();
  void zoom3Handler();
  void skipcut();

 protected:
  const engine::EpisodeTables& tables() const override { return episodeTables(); }
  void sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) override;
  void resumeRules() override;
  void afterBuild() override;
  // Shows a chosen hint: the engine's displays fill their registers from it, charge the paid
  // kinds and show it (a None shows nothing).
  virtual void showHint(const HintAction&) {}

 private:
  // Binds `fn` as the script of `label` of `clip` (nothing when the clip lacks the label).
  void bindState(const ClipPtr& clip, std::string_view label, std::function<void()> fn);
  void bindCue(const ClipPtr& clip, int state, const std::string& cue);
  void localize(const ClipPtr& clip);
  void hideHintLayers();
  void dialogueStep(const ClipPtr& zm2, int text);
};

}  // namespace qm::ep1
