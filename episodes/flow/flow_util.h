#pragma once
// Small helpers the flow's topics share.
#include <functional>
#include <string>

#include "shell/app_shell.h"

namespace qm::flow {

// A tap (press and release on the clip) runs `fn`; bound once per identity.
inline void onTap(const ClipPtr& c, std::string id, std::function<void()> fn) {
  if (c) c->on(EventType::Click, std::move(id), [fn = std::move(fn)](const Event&) { fn(); });
}
inline void onPress(const ClipPtr& c, std::string id, std::function<void()> fn) {
  if (c) c->on(EventType::Press, std::move(id), [fn = std::move(fn)](const Event&) { fn(); });
}

inline void toLanguage(const ClipPtr& c, const std::string& language) {
  if (c) c->gotoAndStop(std::string_view(language));
}

inline void show(const ClipPtr& c, bool visible) {
  if (c) c->setVisible(visible);
}

// Adds an episode number to a saved list when it is not there yet, and sets its key.
inline void addOnce(shell::AppShell& sh, const ArrayRef& list, const char* key, int n) {
  if (!list) return;
  if (!shell::AppShell::arrayHolds(list, n)) list->push_back(Value(n));
  sh.sharedobj3->set(key, Value(list));
}

// The engine's record wrapper emptied and stored; a stand-in without one gets the shell's.
inline void clearRecord(shell::AppShell& sh, engine::EpisodeContainer& gc) {
  if (gc.sharedobj.clear) {
    gc.sharedobj.clear();
    return;
  }
  RecordRef fresh = makeRecord();
  gc.sharedobj.data = fresh;
  sh.storeData1(fresh);
}

// The record the episode writes into now: its wrapper's, else the shell's Game<ssst>.
inline RecordRef currentRecord(shell::AppShell& sh, const engine::EpisodeContainer& gc) {
  if (gc.sharedobj.data) return gc.sharedobj.data;
  auto it = sh.Game.find(sh.ssst);
  return it == sh.Game.end() ? nullptr : it->second;
}

}  // namespace qm::flow
