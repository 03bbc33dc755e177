/*
 * Checks the events a push listener receives from the desktop service, which cannot register, and
 * from the fake, whose prompt answer and registration result are set beforehand. Calls queue their
 * events on the EventQueue, and runPending() delivers them in the order the calls were made. The
 * listener has to be set before the queue runs, as it is the tests' only view of those events.
 */
#include "runtime/services/push.h"

#include <gtest/gtest.h>

namespace qm::services {
namespace {

using P = PushEventKind;

TEST(Push, DesktopHasNoTokenAndSaysSo) {
  EventQueue q;
  DesktopPush push(q);
  std::vector<PushEvent> events;
  push.setListener([&](const PushEvent& e) { events.push_back(e); });
  EXPECT_EQ(push.authorisation(), PushAuthorisation::Authorised);
  push.registerDevice();
  EXPECT_TRUE(events.empty());
  q.runPending();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].kind, P::Registering);
  EXPECT_EQ(events[1].kind, P::RegisterFailed);
  EXPECT_NE(events[1].error.find("no push service"), std::string::npos);
  EXPECT_TRUE(events[1].registrationId.empty());
  // Starts with a value, so the nullopt expected below can only come from the callback having run.
  std::optional<std::string> asked = "unset";
  push.deviceToken([&](std::optional<std::string> t) { asked = t; });
  q.runPending();
  EXPECT_EQ(asked, std::nullopt);
}

TEST(Push, FakePromptAnswerAndRegistrationFailure) {
  EventQueue q;
  FakePush push(q);
  push.answerToPrompt = PushAuthorisation::Denied;
  push.registrations.then(Outcome::fail("no network"));
  std::vector<PushEvent> events;
  push.setListener([&](const PushEvent& e) { events.push_back(e); });
  push.setup({false,
              true,
              {{"INVITE_CATEGORY", {{"ACCEPT_IDENTIFIER", "Accept"}}}},
              {{"test_channel", "Test Channel"}}});
  push.requestAuthorisation();
  push.registerDevice();
  push.deliver(pushEvent(P::NotificationReceived));
  q.runPending();
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(events[0].authorisation, PushAuthorisation::Denied);
  EXPECT_EQ(push.authorisation(), PushAuthorisation::Denied);
  // The authorisation answer is event 0 and the delivered notification event 3, so registering
  // accounts for the two between them, ending in the scripted failure.
  EXPECT_EQ(events[2].kind, P::RegisterFailed);
  EXPECT_EQ(events[2].error, "no network");
  EXPECT_EQ(events[3].kind, P::NotificationReceived);
  ASSERT_TRUE(push.config());
  EXPECT_EQ(push.config()->channels[0].id, "test_channel");
  EXPECT_EQ(push.calls(), (std::vector<std::string>{"setup", "request authorisation", "register"}));
}

}  // namespace
}  // namespace qm::services
