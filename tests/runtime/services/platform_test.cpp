/*
 * Checks that the desktop share, review and update services refuse each request with "not
 * available", and that their fakes replay scripted outcomes. Every service here is built on an
 * EventQueue, and answers arrive only once runPending() runs. The tests therefore collect
 * callbacks in one vector and compare it afterwards, which also fixes the order of the answers.
 */
#include "runtime/services/platform.h"

#include <gtest/gtest.h>

namespace qm::services {
namespace {

TEST(Platform, DesktopHasNoShareReviewOrUpdate) {
  EventQueue q;
  DesktopShare share(q);
  DesktopReview review(q);
  DesktopUpdate update(q);
  EXPECT_FALSE(share.available());
  EXPECT_FALSE(review.available());
  EXPECT_FALSE(update.available());
  std::vector<std::string> answers;
  share.share("Download now", "https://store.example/app", "",
              [&](Status s) { answers.push_back(s.error()); });
  review.requestReview([&](Status s) { answers.push_back(s.error()); });
  update.checkForUpdate([&](Result<UpdateCheck> r) { answers.push_back(r.error()); });
  // The refusals are queued too, so a caller is never called back from inside its own request.
  EXPECT_TRUE(answers.empty());
  q.runPending();
  EXPECT_EQ(answers, (std::vector<std::string>{"not available", "not available", "not available"}));
}

TEST(Platform, FakesScriptOutcomes) {
  EventQueue q;
  FakeShare share(q);
  FakeReview review(q);
  FakeUpdate update(q);
  update.answer = {true, "version 27"};
  // This outcome serves one check only: the first reports the failure, and the second falls back
  // to `answer` and logs "version 27".
  update.outcomes.then(Outcome::fail("-6: install not allowed"));
  review.isAvailable = false;
  std::vector<std::string> log;
  share.share("Download now", "https://store.example/app", "",
              [&](Status s) { log.push_back(s ? "shared" : s.error()); });
  review.requestReview([&](Status s) { log.push_back(s ? "reviewed" : s.error()); });
  update.checkForUpdate([&](Result<UpdateCheck> r) { log.push_back(r ? r->info : r.error()); });
  update.checkForUpdate([&](Result<UpdateCheck> r) { log.push_back(r ? r->info : r.error()); });
  q.runPending();
  EXPECT_EQ(log, (std::vector<std::string>{"shared", "not available", "-6: install not allowed",
                                           "version 27"}));
  EXPECT_EQ(share.shared()[0],
            (FakeShare::Shared{"Download now", "https://store.example/app", ""}));
  // A request refused as unavailable still counts.
  EXPECT_EQ(review.requests(), 1);
  EXPECT_EQ(update.checks(), 2);
}

}  // namespace
}  // namespace qm::services
