// The script parser: each command's form, comments, and the lines it must refuse.
#include <gtest/gtest.h>

#include "app/headless/script.h"

namespace qm::headless {
namespace {

// Each row gives a line and the whole command it must become. Fields the verb has no use for are
// expected empty or zero, so an argument put into the wrong field fails as surely as a missing
// one.
TEST(ScriptParser, CommandsTable) {
  struct Case {
    const char* line;
    Verb verb;
    // Dotted clip path, for the verbs that act on or look at a clip.
    const char* path;
    // The second name of a command: a drag's target, a record or episode key, an event name or a
    // screenshot's file, which may contain spaces.
    const char* other;
    // Kept as text, even for a state number: "until door 3 1500" gives "3". JSON values keep their
    // quotes, while a clip text written as "" becomes the empty string.
    const char* value;
    // Milliseconds for wait and until; an until without a time gets kDefaultUntilMs.
    int64_t ms;
  };
  // A # opens a comment after white space but not inside a word: "tap   btn   # the start button"
  // leaves the path "btn", while "Item#2" stays whole. Runs of spaces between arguments collapse,
  // yet those inside a text value are kept. The expect-sound row has no column for the sound's
  // name, so it checks the verb and the unused fields.
  const Case cases[] = {
      {"wait 250", Verb::Wait, "", "", "", 250},
      {"wait 0", Verb::Wait, "", "", "", 0},
      {"wait 86400000", Verb::Wait, "", "", "", 86400000},
      {"until scene.door open", Verb::Until, "scene.door", "", "open", kDefaultUntilMs},
      {"until door 3 1500", Verb::Until, "door", "", "3", 1500},
      {"tap scene.startBtn", Verb::Tap, "scene.startBtn", "", "", 0},
      {"press item", Verb::Press, "item", "", "", 0},
      {"release item", Verb::Release, "item", "", "", 0},
      {"drag item target.slot", Verb::Drag, "item", "target.slot", "", 0},
      {"back", Verb::Back, "", "", "", 0},
      {"deactivate", Verb::Deactivate, "", "", "", 0},
      {"activate", Verb::Activate, "", "", "", 0},
      {"expect door state 2", Verb::Expect, "door", "", "2", 0},
      {"expect caption text Well  done, you!", Verb::Expect, "caption", "", "Well  done, you!", 0},
      {"expect caption text \"\"", Verb::Expect, "caption", "", "", 0},
      {"expect-record player.coins 40", Verb::ExpectRecord, "", "player.coins", "40", 0},
      {"expect-episode room \"one done\"", Verb::ExpectEpisode, "", "room", "\"one done\"", 0},
      {"expect-record list [1, \"a\"]", Verb::ExpectRecord, "", "list", "[1, \"a\"]", 0},
      {"expect-sound arrowsnd", Verb::ExpectSound, "", "", "", 0},
      {"expect-no-sound", Verb::ExpectNoSound, "", "", "", 0},
      {"expect-link https://a.example/x?y=1", Verb::ExpectLink, "", "", "https://a.example/x?y=1",
       0},
      {"expect-event RATE_YES RATEUS_YES 7", Verb::ExpectEvent, "", "RATE_YES", "RATEUS_YES 7", 0},
      {"expect-event app_open", Verb::ExpectEvent, "", "app_open", "", 0},
      {"expect-quit", Verb::ExpectQuit, "", "", "", 0},
      {"dump", Verb::Dump, "", "", "", 0},
      {"dump scene.panel", Verb::Dump, "scene.panel", "", "", 0},
      {"screenshot out/room 1.png", Verb::Screenshot, "", "out/room 1.png", "", 0},
      // Comments and spacing.
      {"  tap   btn   # the start button", Verb::Tap, "btn", "", "", 0},
      {"expect tag text Item#2", Verb::Expect, "tag", "", "Item#2", 0},
      {"wait 10\r", Verb::Wait, "", "", "", 10},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    // The 7 is an arbitrary line number; it must come back unchanged in cmd.line.
    auto r = parseLine(c.line, 7);
    ASSERT_TRUE(r) << r.error();
    // The result has two layers: an error or a success, and within a success a command or nothing.
    // Both are asserted before the double dereference below.
    ASSERT_TRUE(r->has_value());
    const Command& cmd = **r;
    EXPECT_EQ(cmd.verb, c.verb);
    EXPECT_EQ(cmd.line, 7);
    EXPECT_EQ(cmd.path, c.path);
    EXPECT_EQ(cmd.other, c.other);
    EXPECT_EQ(cmd.value, c.value);
    EXPECT_EQ(cmd.ms, c.ms);
  }
}

// Here just the property word is compared. The values still have to suit their property, since
// "visible yes" or "alpha half" would be refused as in BadLinesTable.
TEST(ScriptParser, ExpectProperties) {
  const std::pair<const char*, Property> cases[] = {
      {"expect a state done", Property::State},
      {"expect a label done", Property::Label},
      {"expect a visible false", Property::Visible},
      {"expect a alpha 0.5", Property::Alpha},
      {"expect a text hi", Property::Text},
      {"expect a x 12", Property::X},
      {"expect a y -4.5", Property::Y},
      {"expect a width 100", Property::Width},
      {"expect a height 0", Property::Height},
      {"expect a children 3", Property::Children},
  };
  for (auto& [line, prop] : cases) {
    auto r = parseLine(line, 1);
    // The && keeps a failed parse from being asked for its value.
    ASSERT_TRUE(r && r->has_value()) << line;
    EXPECT_EQ((*r)->property, prop) << line;
  }
}

// Such lines succeed with an empty optional, which is what lets parseScript pass over them without
// reporting an error. The "\t\r" row covers a blank line with a Windows line ending.
TEST(ScriptParser, BlankAndCommentLinesAreNoCommand) {
  for (const char* line : {"", "   ", "\t\r", "# a comment", "   # indented comment"}) {
    auto r = parseLine(line, 1);
    ASSERT_TRUE(r) << line;
    EXPECT_FALSE(r->has_value()) << line;
  }
}

// The refusals, with the wording a script writer sees: what was expected, then what was found.
// Verbs are case-sensitive, so "Tap btn" is an unknown command.
TEST(ScriptParser, BadLinesTable) {
  // The time limit is tested from both sides: 86400000 parses in CommandsTable and 86400001 is
  // refused here. A number too long for 64 bits must get the same "at most" message, not the one
  // for text that is no number.
  const std::pair<const char*, const char*> cases[] = {
      {"jump 3",
       "expected a command (wait, until, tap, press, release, drag, back, deactivate, "
       "activate, expect, expect-record, expect-episode, expect-sound, expect-no-sound, "
       "expect-link, expect-event, expect-quit, expect-language, dump, screenshot), found "
       "\"jump\""},
      {"Tap btn", "found \"Tap\""},
      {"wait", "expected wait MS, found \"wait\""},
      {"wait soon", "expected a time in milliseconds, found \"soon\""},
      {"wait -5", "expected a time in milliseconds, found \"-5\""},
      {"wait 5 6", "expected wait MS, found \"wait 5 6\""},
      // Past what the clock could count, or any script could mean: said, not overflowed.
      {"wait 86400001", "expected a time of at most 86400000 ms (a day), found \"86400001\""},
      {"wait 9223372036854775807", "expected a time of at most 86400000 ms (a day)"},
      {"wait 99999999999999999999999", "expected a time of at most 86400000 ms (a day)"},
      {"until door open 9223372036854775807", "expected a time of at most 86400000 ms (a day)"},
      {"until door", "expected until PATH STATE [MS], found \"until door\""},
      {"until door open soon", "expected a time in milliseconds, found \"soon\""},
      {"until door open 10 20", "expected until PATH STATE [MS]"},
      {"tap", "expected tap PATH, found \"tap\""},
      {"press a b", "expected press PATH, found \"press a b\""},
      {"release", "expected release PATH"},
      {"drag item", "expected drag PATH TARGET, found \"drag item\""},
      {"back now", "expected back, found \"back now\""},
      {"activate 1", "expected activate"},
      {"expect door state", "expected expect PATH PROPERTY VALUE, found \"expect door state\""},
      {"expect door colour red",
       "expected a property (state, label, visible, alpha, text, x, y, width, height, "
       "children), found \"colour\""},
      {"expect door visible yes", "expected true or false, found \"yes\""},
      {"expect door alpha half", "expected a number, found \"half\""},
      {"expect door children some", "expected a number, found \"some\""},
      {"expect-record coins", "expected expect-record KEY JSON, found \"expect-record coins\""},
      {"expect-episode", "expected expect-episode KEY JSON"},
      // Values are JSON: a bare word is no text.
      {"expect-record Language russian",
       "expected a JSON value (texts in double quotes), found \"russian\""},
      {"expect-record list [1, 2", "expected a JSON value"},
      {"expect-sound", "expected expect-sound NAME..., found \"expect-sound\""},
      {"expect-no-sound a b", "expected expect-no-sound [NAME]"},
      {"expect-link", "expected expect-link URL"},
      {"expect-link a b", "expected expect-link URL"},
      {"expect-event", "expected expect-event NAME [ITEM]"},
      {"expect-quit now", "expected expect-quit"},
      {"dump a b", "expected dump [PATH], found \"dump a b\""},
      {"screenshot", "expected screenshot FILE, found \"screenshot\""},
      // A comment can take away what a command needs.
      {"tap #btn", "expected tap PATH, found \"tap\""},
  };
  for (auto& [line, message] : cases) {
    auto r = parseLine(line, 1);
    ASSERT_FALSE(r) << line;
    // A substring search, so a row may hold just the telling part of a long message, such as the
    // found word.
    EXPECT_NE(r.error().find(message), std::string::npos) << line << "\n  got: " << r.error();
  }
}

TEST(ScriptParser, WholeScriptKeepsLineNumbersAndEveryError) {
  ParsedScript p = parseScript(
      "# header\n"
      "\n"
      "tap startBtn\n"
      "jump\n"
      "wait 100  # then\n"
      "wait\n"
      "dump");
  // Asserted, not expected, because the indexing below would run past the end of a shorter list.
  ASSERT_EQ(p.commands.size(), 3u);
  EXPECT_EQ(p.commands[0].line, 3);
  EXPECT_EQ(p.commands[1].line, 5);
  EXPECT_EQ(p.commands[2].line, 7);
  ASSERT_EQ(p.errors.size(), 2u);
  EXPECT_EQ(p.errors[0].line, 4);
  EXPECT_EQ(p.errors[1].line, 6);
}

}  // namespace
}  // namespace qm::headless
