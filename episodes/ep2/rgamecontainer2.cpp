/*
 * Builds the tables that drive the shared room engine for this episode and answers its small
 * lookups about place, tasks and pictures. Each large table is made once, on the first call, in a
 * function-local static and handed out by const reference. The callbacks stored in them therefore
 * capture no instance: they get the engine as an argument and read progress from it when they run.
 * That progress is a set of named integers, read with num and written with setNum, which the room
 * animations and puzzles share.
 */
#include "episodes/ep2/rgamecontainer2.h"

namespace qm::ep2 {

namespace {

using E = engine::RoomEngine;

// Rows stand in language order and columns in item order, so a row put in the middle renumbers
// every language after it. Each row needs all five names: a short one would leave a null pointer,
// from which itemName cannot build a string. The vector is filled during static initialisation, so
// no static initialiser in another source file may rely on itemName.
const std::vector<std::array<const char*, 5>> kNames = {
    {"Lever", "Handle", "Hammer", "Gun", "Access card"},                 // 1
    {"رافعة", "مقبض", "شاكوش", "بندقية", "بطاقة الدخول"},                // 2
    {"levier", "gérer", "marteau", "pistolet", "carte d'accès"},         // 3
    {"Hebel", "handhaben", "Hammer", "Pistole", "Zugangskarte"},         // 4
    {"μοχλός", "λαβή", "σφυρί", "όπλο", "κάρτα πρόσβασης"},              // 5
    {"leva", "maniglia", "martello", "pistola", "scheda di accesso"},    // 6
    {"dźwignia", "uchwyt", "młotek", "pistolet", "karta dostępu"},       // 7
    {"alavanca", "lidar", "martelo", "pistola", "cartão de acesso"},     // 8
    {"рычаг", "ручка", "молоток", "пистолет", "карта доступа"},          // 9
    {"kaldıraç", "halletmek", "çekiç", "silah", "Giriş kartı"},          // 10
    {"杠杆", "处理", "锤子", "枪", "门禁卡"},                            // 11
    {"槓桿", "處理", "錘子", "槍", "門禁卡"},                            // 12
    {"håndtag", "håndtere", "Hammer", "pistol", "adgangskort"},          // 13
    {"レバー", "取り持つ", "ハンマー", "銃", "アクセスカード"},          // 14
    {"지렛대", "핸들", "망치", "총", "권한 카드"},                       // 15
    {"tuas", "mengendalikan", "tukul", "pistol", "kad akses"},           // 16
    {"palanca", "manejar", "martillo", "pistola", "tarjeta de acceso"},  // 17
    {"spak", "hantera", "hammare", "pistol", "passerkort"},              // 18
    {"đòn bẩy", "xử lý", "cây búa", "súng", "thẻ truy cập"},             // 19
    {"hefboom", "hendel", "hamer", "pistool", "toegangskaart"},          // 20
    {"páka", "Rukojeť", "kladivo", "pistole", "přístupová karta"},       // 21
    {"מָנוֹף", "ידית", "פטיש", "אֶקְדָח", "כרטיס גישה"},                      // 22
    {"คันโยก", "รับมือ", "ค้อน", "ปืน", "บัตรผ่านประตู"},                        // 23
    {"kar", "fogantyú", "kalapács", "pisztoly", "belépőkártya"},         // 24
    {"tuas", "menangani", "Palu", "senjata", "kartu akses"},             // 25
    {"लीवर", "सँभालना", "हथौड़ा", "बंदूक", "कार्ड एक्सेस करे"},                  // 26
};

// The Hammer's own drops: its whole bounds against the state clip, a fixed value, no step.
engine::DropRule hammerDrop(const char* view, const char* target, const char* label,
                            const char* field, int32_t below) {
  // The first function tests the drop, the second carries it out. Both copy only the pointers, so
  // the strings passed in must outlive the rule, as literals do. Setting the field to the same
  // number the test compares against makes the drop work once: for a11 puzzle11 goes from 0 to 1,
  // and 1 < 1 then refuses it.
  return {view,
          {[=](E& e) {
             ClipPtr t = e.frameChild(target);
             return t && t->currentLabel() == label && e.num(field) < below &&
                    e.pressedItem() == 3 && e.releasedSlot() && e.releasedSlot()->hitTestClip(*t);
           },
           [=](E& e) {
             // Item 3 is the Hammer, the third name in each row above.
             e.setNum(field, below);
             e.visiblefalse(3);
             e.GlowVisFalseFun();
             if (ClipPtr t = e.frameChild(target)) t->gotoAndPlay(std::string_view(label));
           }}};
}

}  // namespace

// The item is checked before the language, so a bad item gives an empty string whatever the
// language. For example, (4, 5) reads row 3, column 4, "Zugangskarte", while (30, 3) falls back to
// row 0 and gives "Hammer".
std::string Rgamecontainer2::itemName(int str3, int item) {
  if (item < 1 || item > kItems) return "";
  if (str3 < 1 || str3 > static_cast<int>(kNames.size())) str3 = 1;
  return kNames[str3 - 1][item - 1];
}

// The order is part of the logic. With puzzle7 at 4, puzzle34 at 0 and puzzle20 at 1 only the
// first rule holds, giving "main2"; if puzzle20 were 0, the intro rule would override it. With
// tasvar3 at 2 and puzzle20 at 1 the answer is "zoom1", where the cutscene goes on to its closing
// scene.
const std::vector<ResumeRule>& Rgamecontainer2::episodeResumeRules() {
  using R = const engine::RoomEngine&;
  // The last that holds decides.
  static const std::vector<ResumeRule> rules = {
      // Task 2 is done and the water of room 2 has not run: the second room.
      {[](R e) { return e.num("puzzle7") >= 4 && e.num("puzzle34") < 2; }, "main2"},
      // The intro not seen.
      {[](R e) { return e.num("puzzle20") < 1; }, "zoom1"},
      // Task 3 acknowledged and the closing scene not seen.
      {[](R e) { return e.num("tasvar3") >= 2 && e.num("puzzle20") < 2; }, "zoom1"},
      // The closing scene seen.
      {[](R e) { return e.num("puzzle20") >= 2; }, "cong"},
  };
  return rules;
}

const engine::EpisodeTables& Rgamecontainer2::episodeTables() {
  static const engine::EpisodeTables t = [] {
    engine::EpisodeTables t;
    t.episode = 2;
    t.lastFNo = kLastFNo;
    t.sparks = 1;
    t.congCached = true;
    t.fullVolumeScenes = {"main1", "main2"};
    t.sceneVolumes = {{"zoom2", 0.1}};
    // Room 2 plays its cold track until the valve of a9 is turned.
    t.musicFor = [](const E& e, std::string_view scene) -> std::string {
      if (scene == "main1") return "MsoundBg2";
      if (scene == "main2") return e.num("puzzle9") < 3 ? "MsoundBg2a" : "MsoundBg2";
      return "";
    };
    // These strings must match the names given to num and setNum letter for letter; the compiler
    // cannot check that.
    t.intKeys = {"puzzle1",  "puzzle2",  "puzzle3",  "puzzle4",  "puzzle5",  "puzzle6",
                 "puzzle7",  "puzzle8",  "puzzle9",  "puzzle10", "puzzle11", "puzzle12",
                 "puzzle13", "puzzle14", "puzzle15", "puzzle20", "puzzle31", "puzzle32",
                 "puzzle33", "puzzle34", "puzzle41", "panel2",   "panel3",   "panel4",
                 "tasvar3",  "slide3",   "slide4",   "labclose"};
    // Help: no beginner period; keys by kind (the Hammer's two drags keep theirs).
    t.beginnerHelp = false;
    t.inventoryKeyBase = 1850;
    t.pictureKeyBase = 1350;
    // The path puzzle's identify picture by its stage.
    t.identifyPicture = [](const E& e) {
      ClipPtr board = e.gameMc() ? e.gameMc()->child("puz51") : nullptr;
      return board && board->currentLabel() == "a2" ? 8 : 2;
    };
    // A count of 58 still gives 6, and 59 is the first to give 5.
    t.progressStep = [](int32_t count) { return count < 59 ? 6 : 5; };
    // eyefun1 sets puzzle33 to 1 just before it refreshes the progress bar, so the bar fills as
    // the eye starts to open.
    t.barFull = [](const E& e) { return e.num("puzzle33") >= 1; };
    t.pickupSteps.fill(engine::EpisodeTables::PickupStep::AtTap);
    t.hintOffWhileDragging = true;
    t.nameBoxSpark = true;

    using Task = engine::EpisodeTables::Task;
    t.tasks.rows = {{"tasvar1", 1, Task::Ack::BoardAway, "", {}},
                    {"tasvar2", 2, Task::Ack::BoardAway, "", {}},
                    {"tasvar3", 3, Task::Ack::BoardDown, "cong", {}}};
    t.tasks.doneText = 4;
    t.tasks.nextTextMs = 1000;
    // After task 1's board: story pages 4 and 5, until closed.
    t.tasks.afterBoard = [](E& e) {
      // tasvar1 at 2 means the board was acknowledged, and panel2 below 1 that the pages are still
      // unread. The cast is unchecked, so these tables may serve only a Rgamecontainer2.
      if (e.num("tasvar1") >= 2 && e.num("panel2") < 1)
        static_cast<Rgamecontainer2&>(e).showStory(4);
    };

    using Row = engine::EpisodeTables::StoryRow;
    auto firstSet = [](const char* button, int from, int to) {
      Row r;
      r.button = button;
      r.first = from;
      r.last = to;
      r.flag = "panel1";
      r.then = [](E& e, bool marked) {
        if (marked && e.num("task1") < 1) e.taskappearfun();
      };
      return r;
    };
    // A row made without a last argument holds an empty std::function, which throws if it is
    // called untested.
    auto once = [](const char* button, int page, const char* flag,
                   std::function<void(E&, bool)> then = {}) {
      Row r;
      r.button = button;
      r.first = r.last = page;
      r.flag = flag;
      r.onlyUnmarked = true;
      r.then = std::move(then);
      return r;
    };
    Row skip45 = once("skipbtn", 4, "panel2");
    // Widens the row from page 4 to pages 4 and 5. Skipping works on either page, while the close
    // button has a row only for page 5; both mark panel2.
    skip45.last = 5;
    t.story = {firstSet("skipbtn", 1, 3), skip45, firstSet("closetextbtn", 3, 3),
               once("closetextbtn", 5, "panel2",
                    [](E& e, bool) {
                      if (ClipPtr m = e.gameMc() ? e.gameMc()->child("mov3") : nullptr)
                        m->setVisible(false);
                    }),
               // Page 6 is the only way on to task 3.
               once("closetextbtn", 6, "panel3",
                    [](E& e, bool) {
                      // Once task 3 is acknowledged its board must not come back, and tasvar3 must
                      // not drop from 2 to 1.
                      if (e.num("tasvar3") < 2) {
                        e.setNum("tasvar3", 1);
                        e.taskappearfun();
                      }
                    }),
               once("closetextbtn", 7, "panel4")};
    return t;
  }();
  return t;
}

const engine::PlayTables& Rgamecontainer2::episodePlayTables() {
  static const engine::PlayTables t = [] {
    engine::PlayTables t;
    auto setUp = engine::member(&Rgamecontainer2::panellnfun2);
    t.closeUpRooms = {{"main1", 1, 7, setUp}, {"main2", 8, 15, setUp}};
    t.itemName = [](int str3, int item) { return itemName(str3, item); };
    // closeUpRows runs once, when this table is first asked for, so its rows have to read progress
    // when they are used, not while they are being built.
    t.closeUpSteps = closeUpRows();
    // The close-ups' plain drops are in their rows; these are the Hammer's.
    t.drops = {hammerDrop("a11", "n11.mc11.mc11a", "a1", "puzzle11", 1),
               hammerDrop("a12", "n12.mc12.mc12a", "a2", "puzzle12", 2)};
    return t;
  }();
  return t;
}

// Assigning through [] replaces a handler already held under the same name. The handlers capture
// this, so they must not outlive the object.
void Rgamecontainer2::sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) {
  h["main1"] = [this] { main1Handler(); };
  h["main2"] = [this] { main2Handler(); };
  h["zoom1"] = [this] { zoom1Handler(); };
  h["zoom51"] = [this] { zoom51Handler(); };
}

// An open close-up comes first, because the scene label still names the room behind it. In the
// path puzzle the board's label is appended, so stage 2 gives "zoom51a2"; without a board the
// plain scene name is returned.
std::string Rgamecontainer2::hintPlace() const {
  ClipPtr p = panell();
  if (p && p->visible()) return p->currentLabel();
  const std::string scene = sceneLabel();
  if (scene == "zoom51") {
    ClipPtr board = pathBoard();
    return board ? scene + board->currentLabel() : scene;
  }
  return scene;
}

bool Rgamecontainer2::taskOpen() const {
  return num("tasvar3") < 1;
}

// The id is ignored: the label of the visible close-up picks the row. Closing a picture on a13
// shows n13.slide3 and sets slide3 to 1, so later closings there change nothing.
void Rgamecontainer2::hintPictureClosed(int) {
  // A picture closed on a5, a13 or a15 leaves its clue on the close-up for good.
  ClipPtr p = panell();
  if (!p || !p->visible()) return;
  struct Overlay {
    const char* label;
    const char* flag;
    const char* clip;
  };
  static const Overlay overlays[] = {{"a5", "slide2", "n5.slide2"},
                                     {"a13", "slide3", "n13.slide3"},
                                     {"a15", "slide4", "n15.slide4"}};
  for (const Overlay& o : overlays) {
    if (p->currentLabel() != o.label || num(o.flag) >= 1) continue;
    engine::withChild(p, o.clip, [](Clip& c) { c.setVisible(true); });
    setNum(o.flag, 1);
  }
}

ClipPtr Rgamecontainer2::roomChild(std::string_view name) const {
  return gameMc() ? gameMc()->child(name) : nullptr;
}

ClipPtr Rgamecontainer2::content(int k) const {
  ClipPtr p = panell();
  return p ? p->child("n" + std::to_string(k)) : nullptr;
}

}  // namespace qm::ep2
