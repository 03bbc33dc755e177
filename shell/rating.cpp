// The rating prompt of the congratulation screen, and the store page that every rate button opens.
#include "shell/app_shell.h"

namespace qm::shell {

void AppShell::ratemepopfun() {
  ClipPtr p = panel("ratemepanel");
  if (!p) return;
  p->setVisible(true);
  p->gotoAndStop(2);
  for (const char* b : {"yes.txt", "no.txt"})
    if (auto t = p->find(b)) t->setSubtreeInput(false);
  for (const char* t : {"txt1", "txt2", "txt3", "yes.txt", "no.txt"})
    if (auto c = p->find(t)) c->gotoAndStop(std::string_view(Language));
  if (auto y = p->child("yes"))
    y->on(EventType::Press, "yesfunn", [this](const Event&) { yesfunn(); });
  if (auto n = p->child("no"))
    n->on(EventType::Press, "nofunn", [this](const Event&) { nofunn(); });
  showOnTop(p);
}

void AppShell::yesfunn() {
  btnSoundFun();
  online().logRatingYesEvent(*this, "RATEUS_YES " + std::to_string(ssst));
  if (auto p = panel("ratemepanel")) {
    p->setVisible(false);
    p->gotoAndStop(1);
  }
  // Without the platform's review nothing is kept: the prompt comes again next time.
  if (svc.review.available()) {
    ratemeshowyes = true;
    sharedobj3->set("ratemeshowyes", Value(true));
    svc.review.requestReview();
  }
}

void AppShell::nofunn() {
  btnSoundFun();
  online().logRatingNoEvent(*this, "RATEUS_NO " + std::to_string(ssst));
  if (auto p = panel("ratemepanel")) {
    p->setVisible(false);
    p->gotoAndStop(1);
  }
}

void AppShell::rateusFun() {
  (void)svc.links.openStorePage(setting("app.store_url"));
  online().logRatingEvent(*this, "RateLevel");
}

void AppShell::Ratingfun1() {
  rateusFun();
}

void AppShell::rFun() {
  Ratingfun1();
}

}  // namespace qm::shell
