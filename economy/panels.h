#pragma once
// Small helpers over the shell's panels shared by the economy's files.
#include <initializer_list>
#include <string>

#include "shell/app_shell.h"

namespace qm::economy::detail {

// The panel a title-sequence host holds (its one child), or the host's child of that name.
inline ClipPtr hosted(shell::AppShell& sh, const char* host) {
  ClipPtr h = sh.panel(host);
  return h ? h->childAt(0) : nullptr;
}
inline bool shown(const ClipPtr& c) {
  return c && c->visible();
}
inline void show(const ClipPtr& c, bool v) {
  if (c) c->setVisible(v);
}
inline void jump(const ClipPtr& c, int state) {
  if (c) c->gotoAndStop(state);
}
// Localized text clips of `parent` to the state of the current language.
// A localized clip to the language's state; a button whose label is its localized child `txt`
// has that child moved instead.
inline void localizeClip(shell::AppShell& sh, const ClipPtr& c) {
  if (!c) return;
  const std::string_view lang(sh.Language);
  if (c->stateOf(lang) > 0) {
    c->gotoAndStop(lang);
  } else if (auto t = c->child("txt"); t && t->stateOf(lang) > 0) {
    t->gotoAndStop(lang);
  }
}
inline void localize(shell::AppShell& sh, const ClipPtr& parent,
                     std::initializer_list<const char*> names) {
  if (!parent) return;
  for (const char* n : names) localizeClip(sh, parent->child(n));
}
inline void showChildren(const ClipPtr& parent, std::initializer_list<const char*> names, bool v) {
  if (!parent) return;
  for (const char* n : names)
    if (auto c = parent->child(n)) c->setVisible(v);
}
inline void setText(const ClipPtr& parent, const char* name, const std::string& text) {
  if (!parent) return;
  if (auto c = parent->child(name)) c->setText(text);
}
// The control of `panel` that a press landed on: the pressed clip's ancestor that is the
// panel's own child ("" when the press hit the panel itself).
inline std::string controlOf(const Event& e, const Clip& panel) {
  const Clip* t = e.target;
  while (t && t->parent() != &panel) t = t->parent();
  return t ? t->name() : std::string();
}
// The waiting spinner `pros1` of a panel: at rest (hidden on its first state) or playing.
inline void restSpinner(const ClipPtr& panel) {
  ClipPtr s = panel ? panel->child("pros1") : nullptr;
  if (!s) return;
  s->gotoAndStop(1);
  s->setVisible(false);
}
inline void playSpinner(const ClipPtr& panel) {
  ClipPtr s = panel ? panel->child("pros1") : nullptr;
  if (!s) return;
  s->setVisible(true);
  s->gotoAndPlay(2);
}
// Adds the key when absent and writes the list under its name.
inline void addListed(shell::AppShell& sh, const ArrayRef& list, const char* name,
                      const std::string& key) {
  if (!shell::AppShell::arrayHolds(list, key)) list->push_back(Value(key));
  sh.sharedobj3->set(name, Value(list));
}
// A number read as a whole number from an instance name without its first letter ("c2" 2).
inline int numberOfName(const std::string& name) {
  if (name.size() < 2) return 0;
  int n = 0;
  for (size_t i = 1; i < name.size(); ++i) {
    if (name[i] < '0' || name[i] > '9') return 0;
    n = n * 10 + (name[i] - '0');
    if (n > 1000000) return 0;
  }
  return n;
}

}  // namespace qm::economy::detail
