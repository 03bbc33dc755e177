/*
 * Checks how a module's JSON sources become a ContentSet, how that set is validated, and how it is
 * written to one normalized text and read back. Source tests write small files through ModuleDir,
 * call parseModuleSources and look at the resulting classes. Validation tests start from validSet
 * or chain, damage one thing and search the messages for the expected words. Normalized tests pass
 * a set through toNormalized and parseNormalized; the latter runs the same checks, so a set has to
 * be valid before it can come back. The expected messages repeat names, state ranges and source
 * paths from validSet, so a change there must be carried into the tables.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>

#include "runtime/content/class_def.h"
#include "runtime/content/content_io.h"

namespace qm::content {
namespace {

namespace fs = std::filesystem;

// A module folder written into a fresh temporary directory.
class ModuleDir {
 public:
  // The path depends only on the seed and the current test's name. Two ModuleDir objects alive in
  // one test therefore share one folder, and the second constructor empties what the first one
  // wrote. It needs a running test: current_test_info() is null outside one.
  ModuleDir() {
    root_ = fs::temp_directory_path() /
            ("qm_content_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "_" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A run that was killed leaves its folder behind, since the destructor never ran; stale class
    // files would otherwise be parsed along with the new ones.
    fs::remove_all(root_);
    fs::create_directories(root_ / "classes");
  }
  ~ModuleDir() { fs::remove_all(root_); }
  void write(const std::string& rel, const std::string& text) {
    // Parent folders are made on demand, so a test can write "assets/sounds/click.mp3" although
    // the constructor creates only "classes".
    fs::create_directories((root_ / rel).parent_path());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and a
    // parse right after it sees the whole file. Binary mode keeps the bytes as given on platforms
    // that translate line ends.
    std::ofstream(root_ / rel, std::ios::binary) << text;
  }
  const fs::path& path() const { return root_; }

 private:
  fs::path root_;
};

// The order matters: a localized class gets one state per language in this order, so english is
// state 1, french 2 and german 3.
const ParseOptions kThreeLanguages{{"english", "french", "german"}};

// Each shorthand in the source is written once here and then checked in its expanded form: label
// keys become state numbers, a single scale becomes two, and a "2-5" string becomes two bounds.
TEST(ContentSource, ShorthandsExpand) {
  ModuleDir dir;
  dir.write("module.json", R"({"module": "QUI", "version": 3, "imports": ["DesignPanel"]})");
  dir.write("classes/a.json", R"([
    {"name": "Logo", "binds": "LogoClip", "states": 120, "playing": true,
     // comments are allowed in sources
     "labels": {"1": "empty", "2": ["start", "go"]},
     "scripts": {"120": ["stop", "call:logoEnded"], "go": "gotoAndPlay:3"},
     "texts": {"empty": "hi"},
     "size": [100, 50], "origin": [50, 25], "fill": "#336699", "stroke": "#80ff0000",
     "children": [
       {"name": "a", "class": "Dot", "states": "2-5", "x": 1.5, "scale": 2, "alpha": 0.5},
       {"name": "b", "class": "Dot", "states": 7, "initialState": 2, "size": [10, 20]},
       {"name": "c", "class": "Dot", "text": "x", "textStyle": {"align": "left"}}
     ]},
    {"name": "Dot", "states": 2, "textField": true},
    {"name": "Click", "sound": "assets/sounds/click.mp3"}
  ])");
  dir.write("assets/sounds/click.mp3", "ID3");
  dir.write("assets/.DS_Store", "junk");

  // Empty options carry no language list, which is enough as no class here uses "localized".
  auto set = parseModuleSources(dir.path(), {});
  ASSERT_TRUE(set) << set.error();
  EXPECT_EQ(set->module, "QUI");
  EXPECT_EQ(set->version, 3);
  EXPECT_EQ(set->imports, std::vector<std::string>{"DesignPanel"});
  // The .DS_Store file written under assets above is not listed.
  EXPECT_EQ(set->assets, std::vector<std::string>{"assets/sounds/click.mp3"});

  const ClassDef* logo = set->find("Logo");
  ASSERT_NE(logo, nullptr);
  EXPECT_EQ(logo->binds, "LogoClip");
  EXPECT_TRUE(logo->playing);
  EXPECT_EQ(logo->stateCount, 120);
  // States are stored sparsely. Of the 120 declared, only 1 (label and text), 2 (labels and
  // script) and 120 (script) have an entry, so an index into this vector is not a state number:
  // states[1] is state 2 and states[2] is state 120.
  ASSERT_EQ(logo->states.size(), 3u);  // only states that carry something
  // The text was keyed by the label "empty", which resolves to state 1.
  EXPECT_EQ(logo->states[0].text, "hi");
  EXPECT_EQ(logo->states[1].labels, (std::vector<std::string>{"start", "go"}));
  ASSERT_EQ(logo->states[1].actions.size(), 1u);
  // The script keyed "go" lands on state 2 because that label is the second one given there. The
  // string "gotoAndPlay:3" is split at the colon into verb and argument, and the argument stays
  // text.
  EXPECT_EQ(logo->states[1].actions[0].verb, "gotoAndPlay");
  EXPECT_EQ(logo->states[1].actions[0].arg, "3");
  ASSERT_NE(logo->state(120), nullptr);
  EXPECT_EQ(logo->state(120)->actions[1].verb, "call");
  EXPECT_EQ(logo->state(120)->actions[1].arg, "logoEnded");
  // State 50 lies within 1..120 but carries nothing, so the lookup gives null; callers can't take
  // null to mean out of range.
  EXPECT_EQ(logo->state(50), nullptr);
  EXPECT_EQ(logo->stateOfLabel("go"), 2);
  // An unknown label gives 0, which can't be mistaken for a state because states count from 1.
  EXPECT_EQ(logo->stateOfLabel("nope"), 0);
  EXPECT_EQ(logo->look.width, 100);
  EXPECT_EQ(logo->look.originY, 25);
  // Six digits mean opaque, so the alpha byte FF is added in front; the eight-digit stroke
  // supplies its own alpha, 80, first.
  EXPECT_EQ(logo->look.fill, 0xFF336699u);
  EXPECT_EQ(logo->look.stroke, 0x80FF0000u);
  EXPECT_TRUE(logo->look.showName);

  ASSERT_EQ(logo->children.size(), 3u);
  const auto& a = logo->children[0];
  EXPECT_EQ(a.className, "Dot");
  EXPECT_EQ(a.fromState, 2);
  EXPECT_EQ(a.toState, 5);
  EXPECT_EQ(a.scaleX, 2);
  EXPECT_EQ(a.scaleY, 2);
  EXPECT_EQ(a.alpha, 0.5);
  const auto& b = logo->children[1];
  // A lone number is a range of one state, so 7 gives 7 to 7.
  EXPECT_EQ(b.fromState, 7);
  EXPECT_EQ(b.toState, 7);
  // The number 2 is kept as the text "2", as an initial state may be a label too.
  EXPECT_EQ(b.initialState, "2");
  EXPECT_EQ(b.width, 10);
  EXPECT_EQ(b.height, 20);
  const auto& c = logo->children[2];
  EXPECT_EQ(c.fromState, 1);  // no range: every state of the parent
  EXPECT_EQ(c.toState, 120);
  ASSERT_TRUE(c.textStyle);
  EXPECT_EQ(c.textStyle->align, "left");
  // The source gave only "align"; the size keeps its default of 14 instead of becoming 0.
  EXPECT_EQ(c.textStyle->size, 14);

  const ClassDef* dot = set->find("Dot");
  ASSERT_NE(dot, nullptr);
  EXPECT_TRUE(dot->look.isText);
  // A text field turns off the display of the class's name, which Logo, a plain class, keeps on.
  EXPECT_FALSE(dot->look.showName);
  EXPECT_EQ(set->find("Click")->kind, "sound");
  EXPECT_EQ(logo->sourceFile, (dir.path() / "classes/a.json").generic_string());

  // The callback answers for classes from outside the set. It may refuse every name here because
  // the children use only Dot, which the module itself defines.
  EXPECT_TRUE(validate(*set, [](std::string_view) { return false; }).empty());
}

TEST(ContentSource, PicturesAreKeyedByStateOrLabelAndNeedTheirImages) {
  ModuleDir dir;
  dir.write("module.json", R"({"module": "M"})");
  dir.write("classes/a.json", R"([{"name": "Lamp", "states": 3, "labels": {"2": "lit"},
    "size": [48, 64], "pictures": {"lit": "on", "1": "off"}}])");
  auto set = parseModuleSources(dir.path(), {});
  ASSERT_TRUE(set) << set.error();
  // The source lists "lit" before "1". The result is in state order with the label resolved, so
  // state 2 comes second.
  const std::vector<std::pair<int, std::string>> pictures{{1, "off"}, {2, "on"}};
  EXPECT_EQ(set->find("Lamp")->pictures, pictures);
  // Each picture needs a plain and an "@2x" image, so two pictures with no assets give 2 x 2 = 4
  // errors. Parsing succeeds all the same: missing images are found by validate.
  EXPECT_EQ(validate(*set, nullptr).size(), 4u);  // neither image of either picture rendered
  for (const char* e : {"off.png", "off@2x.png", "on.png", "on@2x.png"})
    set->assets.push_back(std::string("assets/images/Lamp/") + e);
  EXPECT_TRUE(validate(*set, nullptr).empty());
}

TEST(ContentSource, AddChildrenLetsSeveralFilesLayOutOneClass) {
  ModuleDir dir;
  dir.write("module.json", R"({"module": "Main"})");
  dir.write("classes/a_shell.json", R"([
    {"name": "Shell", "states": 18, "children": [{"name": "logo", "class": "Dot", "states": 1}]},
    {"name": "Dot"}
  ])");
  dir.write("classes/b_title.json", R"([
    {"addChildren": "Shell", "children": [{"name": "start_mc", "class": "Dot", "states": 10}]}
  ])");
  dir.write("classes/c_bad.json", R"([{"addChildren": "Nobody", "children": []}])");
  // One "addChildren" naming a class that no file defines fails the parse of the whole module,
  // although the other two files are good.
  auto bad = parseModuleSources(dir.path(), {});
  ASSERT_FALSE(bad);
  EXPECT_NE(bad.error().find("Nobody"), std::string::npos);

  // Removing the bad file and parsing the same folder again shows that it alone caused the
  // failure.
  fs::remove(dir.path() / "classes/c_bad.json");
  auto set = parseModuleSources(dir.path(), {});
  ASSERT_TRUE(set) << set.error();
  const ClassDef* shell = set->find("Shell");
  // The added child follows the class's own one, and its position in this list is what the next
  // checks rely on.
  ASSERT_EQ(shell->children.size(), 2u);
  EXPECT_EQ(shell->children[1].name, "start_mc");
  EXPECT_EQ(shell->children[1].fromState, 10);
}

TEST(ContentSource, InputHandCursorGlowWindowAndPerStateValues) {
  ModuleDir dir;
  dir.write("module.json", R"({"module": "Ui"})");
  dir.write("classes/a.json", R"([
    {"name": "Strip", "states": 10, "labels": {"4": "open"},
     "window": [0, 0, 360, 64], "handCursor": true, "input": "children",
     "children": [
       {"name": "slot", "class": "Slot", "states": "2-10", "x": 10,
        "input": "self", "handCursor": false, "glow": [],
        "at": {"5": {"x": 100, "alpha": 0.5}, "open": {"scale": 2, "visible": false},
               "9": {"y": -3, "rotation": 90}}},
       {"name": "mark", "class": "Slot", "input": "none",
        "glow": {"color": "#ff8000", "blur": 12, "inner": true}}
     ]},
    {"name": "Slot", "glow": [{"color": "#ffff00"}, {"color": "#00ff00", "alpha": 0.5}]}
  ])");
  auto set = parseModuleSources(dir.path(), {});
  ASSERT_TRUE(set) << set.error();
  // The streamed part of a gtest check runs only when the check fails, so front() is never called
  // on an empty list.
  ASSERT_TRUE(validate(*set, nullptr).empty()) << validate(*set, nullptr).front();
  const ClassDef& strip = *set->find("Strip");
  EXPECT_EQ(strip.window, (WindowRect{0, 0, 360, 64}));
  EXPECT_TRUE(strip.handCursor);
  EXPECT_EQ(strip.input, InputMode::Children);
  const ChildPlacement& slot = strip.children[0];
  EXPECT_EQ(slot.input, InputMode::Self);
  EXPECT_EQ(slot.handCursor, false);
  // A placement's filters can be absent or present but empty. Absent leaves the class's glow in
  // force, while the empty list from "glow": [] replaces it with nothing, so the two must not be
  // merged.
  ASSERT_TRUE(slot.filters);
  EXPECT_TRUE(slot.filters->empty());  // clears the class's glow
  ASSERT_EQ(slot.keys.size(), 3u);     // sorted by state, labels resolved
  // The source order is "5", "open", "9". The label "open" is state 4, so its key moves to the
  // front.
  EXPECT_EQ(slot.keys[0].state, 4);
  EXPECT_EQ(slot.keys[1].state, 5);
  EXPECT_EQ(slot.keys[2].state, 9);
  const ChildPlacement& mark = strip.children[1];
  EXPECT_EQ(mark.input, InputMode::None);
  EXPECT_FALSE(mark.handCursor);
  ASSERT_TRUE(mark.filters);
  // One "blur" of 12 fills both directions. The colour keeps no alpha byte, because a glow's alpha
  // is a value of its own, here the default 1.
  EXPECT_EQ(mark.filters->at(0), (GlowFilter{0xFF8000, 1, 12, 12, 2, 1, true, false}));
  const ClassDef& slotClass = *set->find("Slot");
  ASSERT_EQ(slotClass.filters.size(), 2u);
  EXPECT_EQ(slotClass.filters[1].alpha, 0.5);
  EXPECT_EQ(slotClass.input, InputMode::All);

  // Keys carry on until the next one changes them.
  struct Row {
    // The state asked for, followed by the values expected there in the order x, y, the two
    // scales, rotation, alpha and visible.
    int state;
    PlacementValues expected;
  };
  // Traced from the placement's x of 10: state 4 sets scale 2 and hides it, state 5 moves x to 100
  // and alpha to 0.5 while scale and visibility stay, state 8 has no key and repeats state 5, and
  // state 9 adds y -3 and rotation 90.
  const Row rows[] = {
      {2, {10, 0, 1, 1, 0, 1, true}},       {4, {10, 0, 2, 2, 0, 1, false}},
      {5, {100, 0, 2, 2, 0, 0.5, false}},   {8, {100, 0, 2, 2, 0, 0.5, false}},
      {9, {100, -3, 2, 2, 90, 0.5, false}},
  };
  for (const auto& r : rows) EXPECT_EQ(slot.valuesAt(r.state), r.expected) << "state " << r.state;

  // All of it survives the pack's normalized form.
  const std::string text = toNormalized(*set);
  auto back = parseNormalized(text, "content.json");
  ASSERT_TRUE(back) << back.error();
  // Writing the set read back must give the same text. That alone would not notice a field the
  // writer leaves out both times, so the next lines also compare values with the original set.
  EXPECT_EQ(toNormalized(*back), text);
  EXPECT_EQ(back->find("Strip")->children[0].valuesAt(9), slot.valuesAt(9));
  EXPECT_EQ(back->find("Strip")->children[1].filters, mark.filters);
  EXPECT_EQ(back->find("Strip")->window, strip.window);
  // A class with no window must come back with none, not with a window of zero size.
  EXPECT_FALSE(back->find("Slot")->window);
}

// A localized class gets its states, labels and texts from the language list rather than from its
// own "states" or "labels".
TEST(ContentSource, LocalizedExpandsWithEnglishFallback) {
  ModuleDir dir;
  dir.write("module.json", R"({"module": "QUI"})");
  dir.write("classes/t.json", R"([
    {"name": "PlayTxt", "localized": {"english": "Play", "french": "Jouer"},
     "scripts": {"german": "call:shown"}}
  ])");
  auto set = parseModuleSources(dir.path(), kThreeLanguages);
  ASSERT_TRUE(set) << set.error();
  const ClassDef& c = set->classes.at(0);
  EXPECT_EQ(c.stateCount, 3);
  EXPECT_TRUE(c.look.isText);
  ASSERT_EQ(c.states.size(), 3u);
  const char* labels[] = {"english", "french", "german"};
  // German has no text in the source, so state 3 shows the English "Play".
  const char* texts[] = {"Play", "Jouer", "Play"};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(c.states[i].number, i + 1);
    EXPECT_EQ(c.states[i].labels, std::vector<std::string>{labels[i]});
    EXPECT_EQ(c.states[i].text, texts[i]);
  }
  // The parser adds a "localize" action to the first state by itself; the source has a script only
  // for german.
  ASSERT_EQ(c.states[0].actions.size(), 1u);
  EXPECT_EQ(c.states[0].actions[0].verb, "localize");
  // The script key "german" resolves through a label that the expansion created, so scripts have
  // to be resolved after the languages become states.
  EXPECT_EQ(c.states[2].actions.at(0).arg, "shown");
  EXPECT_TRUE(validate(*set, nullptr).empty());
}

TEST(ContentSource, GameLanguageList) {
  const char* src = std::getenv("QM_SOURCE_DIR");
  // The list is read from the source tree, so the test fails rather than skips when QM_SOURCE_DIR
  // is not set.
  ASSERT_NE(src, nullptr);
  auto langs = loadLanguages(fs::path(src) / "content/languages.json");
  ASSERT_TRUE(langs) << langs.error();
  ASSERT_EQ(langs->size(), 26u);
  EXPECT_EQ(langs->front(), "english");
  // Positions matter as well as names, because a localized class numbers its states by them: index
  // 10 becomes state 11. Inserting a language in the middle would shift the state of each one
  // after it.
  EXPECT_EQ((*langs)[10], "chineses");
  EXPECT_EQ((*langs)[11], "chineseT");
  EXPECT_EQ(langs->back(), "hindi");
}

TEST(ContentSource, ParseErrorsNameFileAndClass) {
  struct Case {
    const char* classes;
    const char* expected;
  };
  // Each row is a whole class file and a piece of the message it must give. Fills take eight
  // digits, yet "#80ffff00" is refused for a glow, whose alpha has its own key. The names "open",
  // "lit" and "nolabel" fail because their class declares no such label. The last two rows fail
  // before any class can be named.
  const Case cases[] = {
      {R"([{"name": "A", "fill": "#12345"}])", R"(class "A": "fill" must be a colour)"},
      {R"([{"name": "A", "fill": "red"}])", R"(class "A": "fill" must be a colour)"},
      {R"([{"name": "A", "colour": "#ffffff"}])", R"(class "A": unknown key "colour")"},
      {R"([{"name": "A", "states": "x"}])", R"(class "A": "states" must be a whole number)"},
      {R"([{"name": "A", "labels": {"one": "x"}}])", R"("one" is not a state number)"},
      {R"([{"name": "A", "scripts": {"nolabel": "stop"}}])", R"(neither a state number nor)"},
      {R"([{"name": "A", "localized": {"french": "Jouer"}}])", R"(must give the "english" text)"},
      {R"([{"name": "A", "localized": {"english": "x", "klingon": "y"}}])",
       R"(unknown language key "klingon")"},
      {R"([{"name": "A", "children": [{"name": "k", "class": "B", "states": "3-x"}]}])",
       R"(class "A", child "k": "states" must be a state number or a range)"},
      {R"([{"name": "A", "children": [{"name": "k"}]}])", R"(child "k": missing "class")"},
      {R"([{"name": "A", "input": "some"}])", R"("input" must be "all", "self", "children")"},
      {R"([{"name": "A", "glow": {"color": "#80ffff00"}}])", R"(glow "color" must be a colour)"},
      {R"([{"name": "A", "glow": {"colour": "#ffff00"}}])", R"(unknown key "colour")"},
      {R"([{"name": "A", "window": [0, 0, 10]}])", R"("window" must be [x, y, width, height])"},
      {R"([{"name": "A", "children": [{"name": "k", "class": "A", "at": {"open": {}}}]}])",
       R"(child "k": "at": "open" is neither a state number nor a label)"},
      {R"([{"name": "A", "children": [{"name": "k", "class": "A", "at": {"1": {"width": 3}}}]}])",
       R"(child "k": unknown key "width")"},
      {R"([{"name": "A", "pictures": {"1": "../up"}}])",
       R"(class "A": "pictures": state 1: a picture name is letters, digits)"},
      {R"([{"name": "A", "pictures": {"lit": "x"}}])",
       R"("pictures": "lit" is neither a state number nor a label)"},
      {R"({"name": "A"})", "must be an array of classes"},
      {R"([{"name": "A",]])", "invalid JSON"},
  };
  for (const auto& tc : cases) {
    // Each round makes and removes the folder again, so a class file never reaches the next case.
    ModuleDir dir;
    dir.write("module.json", R"({"module": "M"})");
    dir.write("classes/x.json", tc.classes);
    auto set = parseModuleSources(dir.path(), kThreeLanguages);
    ASSERT_FALSE(set) << tc.classes;
    // The file is checked for every row, including those where the JSON itself can't be read.
    EXPECT_NE(set.error().find("classes/x.json"), std::string::npos) << set.error();
    EXPECT_NE(set.error().find(tc.expected), std::string::npos)
        << tc.classes << "\n  gave: " << set.error();
  }
}

TEST(ContentSource, ModuleFileErrors) {
  ModuleDir dir;
  dir.write("module.json", R"({"module": "../evil", "version": 0})");
  auto set = parseModuleSources(dir.path(), {});
  ASSERT_FALSE(set);
  // Both problems in module.json are reported in one error, so the parser doesn't stop at the
  // first.
  EXPECT_NE(set.error().find("may hold only letters"), std::string::npos) << set.error();
  EXPECT_NE(set.error().find("\"version\" must be 1 or more"), std::string::npos);

  // This shares the path of dir above, so its constructor has already emptied the folder; the
  // remove finds nothing and just returns false. A folder without module.json is an error, not an
  // empty module.
  ModuleDir none;
  fs::remove(none.path() / "module.json");
  EXPECT_FALSE(parseModuleSources(none.path(), {}));
}

// A valid set that each validation case breaks in one way.
ContentSet validSet() {
  ContentSet s;
  s.module = "QUI";
  s.assets = {"assets/sounds/ding.mp3"};
  ClassDef hud;
  hud.name = "HudBar";
  hud.sourceFile = "content/QUI/classes/hud.json";
  hud.stateCount = 4;
  // Only states 1 and 4 carry anything, so states[1] is state 4. The table's messages about "state
  // 4" come from this entry. The goto names the label "start", which must exist for the set to be
  // valid.
  hud.states = {{1, {"start"}, {{"stop", ""}}, std::nullopt, {}},
                {4, {"end"}, {{"gotoAndStop", "start"}, {"call", "hudDone"}}, std::nullopt, {}}};
  ChildPlacement coins;
  coins.name = "coins";
  coins.className = "Coin";
  coins.fromState = 1;
  coins.toState = 2;
  // The label belongs to Coin's state 2, not to HudBar: an initial state is looked up in the class
  // being placed.
  coins.initialState = "spin";
  ChildPlacement coinsLater = coins;  // same name, ranges apart: allowed
  coinsLater.fromState = 3;
  coinsLater.toState = 4;
  hud.children = {coins, coinsLater};
  ClassDef coin;
  coin.name = "Coin";
  coin.sourceFile = "content/QUI/classes/coin.json";
  coin.stateCount = 2;
  coin.states = {{2, {"spin"}, {{"play", ""}}, std::nullopt, {}}};
  ClassDef ding;
  ding.name = "Ding";
  ding.kind = "sound";
  ding.sound = "assets/sounds/ding.mp3";
  ding.sourceFile = "content/QUI/classes/sounds.json";
  // The order is relied on by hud() and coin(), which pick classes by position.
  s.classes = {hud, coin, ding};
  return s;
}

// The reference points into s.classes, so it must not be kept across anything that adds a class.
ClassDef& hud(ContentSet& s) {
  return s.classes[0];
}
ClassDef& coin(ContentSet& s) {
  return s.classes[1];
}

TEST(ContentValidate, ValidSetPasses) {
  auto errors = validate(validSet(), nullptr);
  EXPECT_TRUE(errors.empty()) << errors.front();
}

TEST(ContentValidate, ErrorTable) {
  struct Case {
    const char* what;
    std::function<void(ContentSet&)> breakIt;
    std::string expected;
  };
  // The prefix ties a message to file and class; rows without it check only the part after.
  const std::string hudAt = R"(content/QUI/classes/hud.json: class "HudBar")";
  // Ranges follow from validSet. Setting toState to 9 on the second child, which starts at 3,
  // gives 3-9 against HudBar's 1..4; setting fromState to 3 on the first, which ends at 2, gives
  // the reversed 3-2. Moving the second child's start to 2 makes it meet the first at state 2, so
  // their shared name clashes.
  const Case cases[] = {
      {"child range outside the parent", [](ContentSet& s) { hud(s).children[1].toState = 9; },
       hudAt + R"(, child "coins": state range 3-9 is outside 1..4)"},
      {"reversed range", [](ContentSet& s) { hud(s).children[0].fromState = 3; },
       hudAt + R"(, child "coins": state range 3-2 is outside 1..4)"},
      {"duplicate class", [](ContentSet& s) { s.classes.push_back(s.classes[1]); },
       R"(class "Coin": class name already used in content/QUI/classes/coin.json)"},
      {"state beyond count", [](ContentSet& s) { coin(s).states[0].number = 3; },
       R"(class "Coin": state 3 is outside 1..2)"},
      {"duplicate label", [](ContentSet& s) { hud(s).states[1].labels.push_back("start"); },
       hudAt + R"(: label "start" is on state 1 and state 4)"},
      {"missing child class", [](ContentSet& s) { hud(s).children[0].className = "Nope"; },
       hudAt + R"(, child "coins": class "Nope" is not in module "QUI" or its imports)"},
      {"overlapping names", [](ContentSet& s) { hud(s).children[1].fromState = 2; },
       hudAt + R"(, child "coins": name also used by a child in states 1-2)"},
      {"places itself", [](ContentSet& s) { hud(s).children[0].className = "HudBar"; },
       R"(class "HudBar" places itself (HudBar -> HudBar))"},
      {"places itself indirectly",
       [](ContentSet& s) {
         // HudBar already places Coin, so placing HudBar inside Coin closes a ring of two classes.
         ChildPlacement back;
         back.name = "hud";
         back.className = "HudBar";
         coin(s).children.push_back(back);
       },
       R"(class "HudBar" places itself (HudBar -> Coin -> HudBar))"},
      {"unknown verb", [](ContentSet& s) { coin(s).states[0].actions[0].verb = "jump"; },
       R"(state 2: action "jump": unknown verb)"},
      {"goto unknown label", [](ContentSet& s) { hud(s).states[1].actions[0].arg = "middle"; },
       R"(action "gotoAndStop:middle": no state "middle")"},
      {"goto beyond count", [](ContentSet& s) { hud(s).states[1].actions[0].arg = "5"; },
       R"(action "gotoAndStop:5": no state "5" in 1..4)"},
      {"goto without arg", [](ContentSet& s) { hud(s).states[1].actions[0].arg = ""; },
       R"(action "gotoAndStop": needs a label or state number)"},
      {"stop with arg", [](ContentSet& s) { hud(s).states[0].actions[0].arg = "3"; },
       R"(action "stop:3": takes no argument)"},
      {"call without hook", [](ContentSet& s) { hud(s).states[1].actions[1].arg = ""; },
       R"(action "call": needs a hook name)"},
      {"sound not in assets", [](ContentSet& s) { s.assets.clear(); },
       R"(class "Ding": sound "assets/sounds/ding.mp3" is not among the module's assets)"},
      {"bad kind", [](ContentSet& s) { coin(s).kind = "movie"; },
       R"(class "Coin": kind "movie" is not "clip" or "sound")"},
      {"bad align", [](ContentSet& s) { coin(s).look.text.align = "middle"; },
       R"(text align "middle" is not left, center or right)"},
      // An all-digit label read as a label by the clips and as a state number by the checks.
      {"all-digit label", [](ContentSet& s) { coin(s).states[0].labels = {"12"}; },
       R"(class "Coin": state 2: label "12" is all digits, which reads as a state number)"},
      {"key outside the child's states",
       [](ContentSet& s) {
         // State 3 exists in HudBar, but this child lives only in states 1-2, and it is the
         // child's own range that counts.
         PlacementKey k;
         k.state = 3;
         k.x = 1;
         hud(s).children[0].keys = {k};
       },
       hudAt + R"(, child "coins": "at" state 3 is outside the child's states 1-2)"},
      {"keys out of order",
       [](ContentSet& s) {
         // Both keys are within the child's states 1-2, so only their order is wrong.
         PlacementKey a, b;
         a.state = 2;
         b.state = 1;
         hud(s).children[0].keys = {a, b};
       },
       R"("at" state 1 is listed twice or out of order)"},
      {"negative window",
       [](ContentSet& s) {
         coin(s).window = WindowRect{0, 0, -1, 5};
       },
       R"(class "Coin": window size must not be negative)"},
      {"glow alpha above 1",
       [](ContentSet& s) {
         coin(s).filters = {GlowFilter{0, 2}};
       },
       R"(class "Coin": a glow needs blurs and strength of 0 or more, alpha 0..1)"},
      {"unknown initial state", [](ContentSet& s) { hud(s).children[0].initialState = "fly"; },
       R"(child "coins": initial state "fly" is not a state of "Coin")"},
      {"picture not rendered",
       [](ContentSet& s) {
         // The size is given so that the missing "@2x" image is what fails; the message also names
         // the drawing it would be rendered from.
         coin(s).look.width = coin(s).look.height = 10;
         coin(s).pictures = {{1, "gold"}};
         s.assets.push_back("assets/images/Coin/gold.png");
       },
       R"(picture "gold": "assets/images/Coin/gold@2x.png" is not among the module's assets (is )"
       R"(art/Coin/gold.svg missing?))"},
      {"picture without a box",
       [](ContentSet& s) {
         // Here both images are listed and the size is left out instead.
         coin(s).pictures = {{1, "gold"}};
         s.assets.push_back("assets/images/Coin/gold.png");
         s.assets.push_back("assets/images/Coin/gold@2x.png");
       },
       R"(class "Coin": picture "gold": a class drawn by a picture needs a size)"},
      {"picture beyond the states",
       [](ContentSet& s) {
         coin(s).look.width = coin(s).look.height = 10;
         coin(s).pictures = {{3, "gold"}};
       },
       R"(picture "gold": state 3 is outside 1..2 or out of order)"},
  };
  for (const auto& tc : cases) {
    // Every case gets its own fresh set, so no damage carries over.
    ContentSet s = validSet();
    tc.breakIt(s);
    auto errors = validate(s, nullptr);
    // This must stop the test, as the message below reads errors[0].
    ASSERT_FALSE(errors.empty()) << tc.what;
    bool found = false;
    // One change can cause several errors, as with a picture on a state out of range whose images
    // are also absent, so any message may hold the expected text.
    for (const auto& e : errors) found = found || e.find(tc.expected) != std::string::npos;
    EXPECT_TRUE(found) << tc.what << "\n  expected: " << tc.expected << "\n  got: " << errors[0];
  }
}

// A chain of classes, each placing the next; `loop` makes the last place the first.
ContentSet chain(int n, bool loop = false) {
  ContentSet s;
  s.module = "Deep";
  s.classes.resize(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) {
    ClassDef& c = s.classes[static_cast<size_t>(i)];
    c.name = "C" + std::to_string(i);
    c.sourceFile = "deep.json";
    // Without loop the last class places nothing, so n classes nest n - 1 deep. With loop it
    // places "C0", since (n - 1 + 1) % n is 0.
    if (i + 1 < n || loop) {
      ChildPlacement k;
      k.name = "next";
      k.className = "C" + std::to_string((i + 1) % n);
      c.children.push_back(k);
    }
  }
  return s;
}

// 20,000 chained classes crashed the pack tool; the checks walk them without recursion.
TEST(ContentValidate, LongChainsAreRefusedWithAClearMessageNotACrash) {
  // The limit counts placements, not classes: 65 classes nest 64 deep, which is just allowed.
  EXPECT_TRUE(validate(chain(kMaxPlacementDepth + 1), nullptr).empty());  // as deep as it builds

  auto deep = validate(chain(20000), nullptr);
  // A chain this long has many classes with too much below them, yet a single message is given,
  // for the top one, with the middle of the path cut out.
  ASSERT_EQ(deep.size(), 1u);
  EXPECT_EQ(deep[0],
            R"(deep.json: class "C0": placements nest 19999 deep (C0 -> C1 -> C2 -> C3 -> ... )"
            R"((19994 more) -> C19999), more than 64)");

  auto loop = validate(chain(20000, true), nullptr);
  // A ring has no depth to measure, so it is reported as a class placing itself and not also as
  // nesting too deep.
  ASSERT_EQ(loop.size(), 1u);
  EXPECT_NE(loop[0].find(R"(class "C0" places itself (C0 -> C1 -> C2 -> C3 -> ... (19995 more))"),
            std::string::npos)
      << loop[0];

  // A pack's content is checked the same way when it loads.
  auto parsed = parseNormalized(toNormalized(chain(kMaxPlacementDepth + 2)), "content.json");
  // One class more than the chain that passed: 66 classes nest 65 deep.
  ASSERT_FALSE(parsed);
  EXPECT_NE(parsed.error().find("more than 64"), std::string::npos);
}

TEST(ContentValidate, ImportedClassesResolveThroughTheCallback) {
  ContentSet s = validSet();
  hud(s).children[0].className = "DesignKnob";
  // With no callback, a name that isn't in the set can't be resolved.
  EXPECT_FALSE(validate(s, nullptr).empty());
  // The callback only says that the class exists. The child's initial state "spin" can't be looked
  // up in it and gives no error.
  EXPECT_TRUE(validate(s, [](std::string_view n) { return n == "DesignKnob"; }).empty());
}

TEST(ContentNormalized, RoundTrip) {
  ContentSet s = validSet();
  s.imports = {"DesignPanel"};
  s.version = 7;
  hud(s).look.fill = 0x80112233;
  hud(s).playing = true;
  // Quotes have to be escaped and the accented letter kept as UTF-8 for this to come back
  // unchanged.
  hud(s).states[0].text = "Héllo \"quoted\"";
  // 12.25 is exact in binary, so plain equality is a fair check after the trip through text.
  hud(s).children[0].width = 12.25;
  hud(s).children[0].textStyle = TextStyle{20, 0xFFFFFFFF, "right", true};
  hud(s).children[0].text = "0";
  // Reading back validates, so the pictures need a size and both images each, or parseNormalized
  // would refuse the text.
  hud(s).look.width = hud(s).look.height = 20;
  hud(s).pictures = {{2, "dim"}, {4, "full"}};
  for (const char* e : {"dim.png", "dim@2x.png", "full.png", "full@2x.png"})
    s.assets.push_back(std::string("assets/images/HudBar/") + e);
  const std::string text = toNormalized(s);
  auto back = parseNormalized(text, "content.json");
  ASSERT_TRUE(back) << back.error();
  EXPECT_EQ(toNormalized(*back), text);
  const ClassDef& h = back->classes[0];
  EXPECT_EQ(back->version, 7);
  EXPECT_EQ(h.look.fill, 0x80112233u);
  // An unset colour stays unset rather than turning into 0, which is a valid colour value.
  EXPECT_FALSE(h.look.stroke);
  EXPECT_EQ(h.states[0].text, "Héllo \"quoted\"");
  EXPECT_EQ(h.children[0].width, 12.25);
  EXPECT_FALSE(h.children[0].height);
  EXPECT_EQ(h.children[0].textStyle->align, "right");
  // The path of the source file travels in the text and isn't replaced by the "content.json"
  // passed to the parser, so messages about a pack still lead to the source.
  EXPECT_EQ(h.sourceFile, "content/QUI/classes/hud.json");
  // Each picture holds from its state on; before the first one the look shows.
  EXPECT_EQ(h.pictureAt(1), nullptr);
  // Pictures start at states 2 and 4, so state 3 still shows "dim".
  EXPECT_EQ(*h.pictureAt(3), "dim");
  EXPECT_EQ(*h.pictureAt(4), "full");
  EXPECT_EQ(back->classes[1].pictureAt(1), nullptr);
}

TEST(ContentNormalized, RefusesMalformedOrInvalid) {
  ContentSet s = validSet();
  const std::string good = toNormalized(s);
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    auto at = t.find(from);
    // A pattern that no longer occurs in the text is reported, so a change of format can't leave a
    // case testing nothing.
    EXPECT_NE(at, std::string::npos) << from;
    return t.replace(at, from.size(), to);
  };
  struct Case {
    std::string text;
    const char* expected;
  };
  // Only the first match is replaced. "toState" 4 belongs to the second coins child, which starts
  // at 3, hence 3-5; that text is well formed and is refused by the checks on the finished set.
  const Case cases[] = {
      {"{", "invalid JSON"},
      {"[]", "must be an object"},
      {replaced("\"format\": 1", "\"format\": 2"), "unsupported content format 2"},
      {replaced("\"stateCount\": 4", "\"stateCount\": \"4\""), "\"stateCount\" must be a whole"},
      {replaced("\"className\": \"Coin\"", "\"klass\": \"Coin\""), "missing \"className\""},
      {replaced("\"color\": \"#ff202020\"", "\"color\": 12"), "\"color\" must be a colour"},
      {replaced("\"toState\": 4", "\"toState\": 5"), "state range 3-5 is outside 1..4"},
  };
  for (const auto& tc : cases) {
    auto r = parseNormalized(tc.text, "pack content.json");
    ASSERT_FALSE(r) << tc.expected;
    EXPECT_NE(r.error().find(tc.expected), std::string::npos) << r.error();
  }
}

// Every object's fields in the reverse of the order they are written.
nlohmann::ordered_json reversed(const nlohmann::ordered_json& j) {
  // Elements keep their order, because the order of classes, children and states has meaning; only
  // the fields inside objects are turned round.
  if (j.is_array()) {
    auto out = nlohmann::ordered_json::array();
    for (const auto& e : j) out.push_back(reversed(e));
    return out;
  }
  if (!j.is_object()) return j;
  // ordered_json keeps fields as inserted, where plain json would sort them by key and undo the
  // reversal.
  std::vector<std::pair<std::string, nlohmann::ordered_json>> fields;
  for (auto it = j.begin(); it != j.end(); ++it)
    fields.emplace_back(it.key(), reversed(it.value()));
  auto out = nlohmann::ordered_json::object();
  for (auto f = fields.rbegin(); f != fields.rend(); ++f) out[f->first] = f->second;
  return out;
}

// Fields are looked up in the order they are written; any other order, and repeated keys, read
// as a search of the whole object does: the first field of a key counts.
TEST(ContentNormalized, FieldOrderAndRepeatedKeys) {
  ContentSet s = validSet();
  // A default glow and two translations are added only so that the text has a "knockout" field and
  // a "french" one for the cases below to alter.
  hud(s).filters = {GlowFilter{}};
  hud(s).children[0].textTranslations = {{"french", "pièces"}, {"german", "Münzen"}};
  const std::string good = toNormalized(s);
  // With an indent, dump writes a space after each colon, and the search patterns below include
  // that space.
  const std::string backwards = reversed(nlohmann::ordered_json::parse(good)).dump(1);
  // If nothing had been reversed, the cases built on this text would pass without testing the
  // order.
  ASSERT_NE(backwards, good);
  // `text` with the first `from` replaced by `to`.
  auto replaced = [](std::string text, const std::string& from, const std::string& to) {
    auto at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    return at == std::string::npos ? text : text.replace(at, from.size(), to);
  };
  struct Case {
    const char* what;
    std::string text;
    const char* refused;  // a part of the message, or null: reads as `good`
  };
  const std::string kind = "\"kind\": \"clip\"";
  const std::string coins = "\"name\": \"coins\"";
  // A repeated key is ignored when it comes second and decides when it comes first, so "movie" is
  // harmless after "clip" and refused before it. Where the name is in question, a number is
  // damaged on purpose: toState 9 or stateCount -4.5 forces a message, and the message shows which
  // name was taken.
  const Case cases[] = {
      {"every object backwards", backwards, nullptr},
      {"a repeat after the first", replaced(good, kind, kind + ", \"kind\": \"movie\""), nullptr},
      // Backwards, the name comes after the class's first "kind": a repeat after the name.
      {"a repeat out of order",
       replaced(backwards, "\"name\": \"HudBar\"", "\"name\": \"HudBar\", \"kind\": \"movie\""),
       nullptr},
      {"a repeat before the first", replaced(good, kind, "\"kind\": \"movie\", " + kind),
       R"(class "HudBar": kind "movie" is not "clip" or "sound")"},
      {"a child's name repeated: the first names it",
       replaced(replaced(good, coins, coins + ", \"name\": \"other\""), "\"toState\": 2",
                "\"toState\": 9"),
       R"(class "HudBar", child "coins": state range 1-9 is outside 1..4)"},
      {"the name read last names the class",
       replaced(backwards, "\"stateCount\": 4", "\"stateCount\": -4.5"),
       R"(content.json: class "HudBar": "stateCount" must be a whole number)"},
      {"a translation repeated",
       replaced(good, "\"french\": \"pièces\"", "\"french\": \"pièces\", \"french\": \"sous\""),
       nullptr},
      {"an unknown key in a glow",
       replaced(backwards, "\"knockout\": false", "\"blur\": 3, \"knockout\": false"),
       R"(class "HudBar": unknown key "blur")"},
      {"a required field missing, out of order", replaced(backwards, "\"binds\": \"\",", ""),
       R"(class "HudBar": missing "binds")"},
  };
  for (const auto& tc : cases) {
    auto r = parseNormalized(tc.text, "content.json");
    if (!tc.refused) {
      ASSERT_TRUE(r) << tc.what << ": " << r.error();
      // Comparing the rewritten text with the original shows that the order and the repeats left
      // no trace in the set.
      EXPECT_EQ(toNormalized(*r), good) << tc.what;
    } else {
      ASSERT_FALSE(r) << tc.what;
      EXPECT_NE(r.error().find(tc.refused), std::string::npos) << tc.what << ": " << r.error();
    }
  }
}

// The asset checks look entries up by name whatever order the list is in.
TEST(ContentValidate, AssetsInAnyOrder) {
  ContentSet s = validSet();
  // The size is set so that the picture's images are the only thing that can fail.
  coin(s).look.width = coin(s).look.height = 10;
  coin(s).pictures = {{1, "gold"}};
  s.assets = {"assets/sounds/ding.mp3", "assets/images/Coin/gold@2x.png",
              "assets/images/Coin/gold.png"};
  EXPECT_TRUE(validate(s, nullptr).empty());
  // The sound and the plain image change places, giving a second order of the same three entries.
  std::swap(s.assets[0], s.assets[2]);
  EXPECT_TRUE(validate(s, nullptr).empty());
  // After the swap the first entry is "gold.png", so removing it leaves just that one image
  // missing and exactly one error.
  s.assets.erase(s.assets.begin());
  auto errors = validate(s, nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("\"assets/images/Coin/gold.png\" is not among"), std::string::npos)
      << errors[0];
}

TEST(ContentColor, ParseAndFormat) {
  EXPECT_EQ(parseColor("#ff0000"), 0xFFFF0000u);
  // Hex digits may be in either case. An alpha of 00 is a valid colour and not a failed parse.
  EXPECT_EQ(parseColor("#00Ff0000"), 0x00FF0000u);
  // The "#" is required, only six or eight digits are taken, and each has to be a hex digit.
  EXPECT_FALSE(parseColor("ff0000"));
  EXPECT_FALSE(parseColor("#ff00"));
  EXPECT_FALSE(parseColor("#gg0000"));
  // Formatting writes all eight digits in lower case, alpha first, and keeps leading zeros: a byte
  // of 0a must not shrink to "a", or the text could not be parsed again.
  EXPECT_EQ(formatColor(0x0a0b0c0d), "#0a0b0c0d");
}

}  // namespace
}  // namespace qm::content
