#include "episodes/ep4/rgamecontainer4.h"

#include "shell/app_shell.h"

namespace qm::ep4 {

namespace {

// Per language (the panel's order): Rake, Lever, Cable, Hand bag, Music Paper, Keys, Key,
// Sensor Button, Mobile. Items 7 to 10 and 12 are all "Key".
using Names = std::array<const char*, 9>;
const std::array<Names, 26> kNames = {{
    {"Rake", "Lever", "Cable", "Hand bag", "Music Paper", "Keys", "Key", "Sensor Button", "Mobile"},
    {"مجرفة", "ذراع", "كابل", "حقيبة يد", "ورقة موسيقى", "مفاتيح", "مفتاح", "زر الاستشعار",
     "هاتف محمول"},
    {"Râteau", "Levier", "Câble", "Sac à main", "Partition", "Clés", "Clé", "Bouton capteur",
     "Portable"},
    {"Rechen", "Hebel", "Kabel", "Handtasche", "Notenblatt", "Schlüssel", "Schlüssel",
     "Sensorknopf", "Handy"},
    {"Τσουγκράνα", "Μοχλός", "Καλώδιο", "Τσάντα", "Παρτιτούρα", "Κλειδιά", "Κλειδί",
     "Κουμπί αισθητήρα", "Κινητό"},
    {"Rastrello", "Leva", "Cavo", "Borsetta", "Spartito", "Chiavi", "Chiave", "Pulsante sensore",
     "Cellulare"},
    {"Grabie", "Dźwignia", "Kabel", "Torebka", "Nuty", "Klucze", "Klucz", "Przycisk czujnika",
     "Komórka"},
    {"Ancinho", "Alavanca", "Cabo", "Bolsa", "Partitura", "Chaves", "Chave", "Botão do sensor",
     "Celular"},
    {"Грабли", "Рычаг", "Кабель", "Сумочка", "Ноты", "Ключи", "Ключ", "Кнопка датчика",
     "Мобильный"},
    {"Tırmık", "Kol", "Kablo", "El çantası", "Nota kağıdı", "Anahtarlar", "Anahtar",
     "Sensör düğmesi", "Cep telefonu"},
    {"耙子", "拉杆", "电缆", "手提包", "乐谱", "钥匙串", "钥匙", "传感器按钮", "手机"},
    {"耙子", "拉桿", "電纜", "手提包", "樂譜", "鑰匙串", "鑰匙", "感應器按鈕", "手機"},
    {"Rive", "Håndtag", "Kabel", "Håndtaske", "Nodeark", "Nøgler", "Nøgle", "Sensorknap", "Mobil"},
    {"熊手", "レバー", "ケーブル", "ハンドバッグ", "楽譜", "鍵束", "鍵", "センサーボタン",
     "携帯電話"},
    {"갈퀴", "레버", "케이블", "핸드백", "악보", "열쇠 꾸러미", "열쇠", "센서 버튼", "휴대폰"},
    {"Penyodok", "Tuil", "Kabel", "Beg tangan", "Kertas muzik", "Kunci-kunci", "Kunci",
     "Butang sensor", "Telefon bimbit"},
    {"Rastrillo", "Palanca", "Cable", "Bolso", "Partitura", "Llaves", "Llave", "Botón sensor",
     "Móvil"},
    {"Kratta", "Spak", "Kabel", "Handväska", "Notblad", "Nycklar", "Nyckel", "Sensorknapp",
     "Mobil"},
    {"Cái cào", "Cần gạt", "Dây cáp", "Túi xách", "Bản nhạc", "Chùm chìa khóa", "Chìa khóa",
     "Nút cảm biến", "Điện thoại"},
    {"Hark", "Hendel", "Kabel", "Handtas", "Bladmuziek", "Sleutels", "Sleutel", "Sensorknop",
     "Mobiel"},
    {"Hrábě", "Páka", "Kabel", "Kabelka", "Noty", "Klíče", "Klíč", "Tlačítko senzoru", "Mobil"},
    {"מגרפה", "ידית", "כבל", "תיק יד", "דף תווים", "מפתחות", "מפתח", "כפתור חיישן", "טלפון נייד"},
    {"คราด", "คันโยก", "สายเคเบิล", "กระเป๋าถือ", "โน้ตเพลง", "พวงกุญแจ", "กุญแจ", "ปุ่มเซนเซอร์",
     "โทรศัพท์มือถือ"},
    {"Gereblye", "Kar", "Kábel", "Kézitáska", "Kotta", "Kulcsok", "Kulcs", "Érzékelőgomb",
     "Mobiltelefon"},
    {"Garu", "Tuas", "Kabel", "Tas tangan", "Kertas musik", "Kunci-kunci", "Kunci", "Tombol sensor",
     "Ponsel"},
    {"पंजा", "लीवर", "केबल", "हैंडबैग", "संगीत पत्र", "चाबियाँ", "चाबी", "सेंसर बटन", "मोबाइल"},
}};

// The column of item 1..13 in a row of kNames.
int column(int item) {
  switch (item) {
    case 1:
      return 0;
    case 2:
      return 1;
    case 3:
      return 2;
    case 4:
      return 3;
    case 5:
      return 4;
    case 6:
      return 5;
    case 11:
      return 7;
    case 13:
      return 8;
    default:
      return 6;  // 7..10 and 12: a key
  }
}

using E = const engine::RoomEngine&;

}  // namespace

std::string Rgamecontainer4::itemName(int str3, int item) {
  if (item < 1 || item > kItems) return "";
  if (str3 < 1 || str3 > static_cast<int>(kNames.size())) str3 = 1;
  return kNames[static_cast<size_t>(str3 - 1)][static_cast<size_t>(column(item))];
}

const std::vector<ResumeRule>& Rgamecontainer4::episodeResumeRules() {
  static const std::vector<ResumeRule> rules = {
      // Task 2 is done and the cutscene has not begun.
      {[](E e) { return e.num("tasvar2") >= 1 && e.num("cutscene1") < 1; }, "zoom1"},
      // The cutscene has begun: on to the end.
      {[](E e) { return e.num("cutscene1") >= 1; }, "cong"},
  };
  return rules;
}

const engine::EpisodeTables& Rgamecontainer4::episodeTables() {
  static const engine::EpisodeTables t = [] {
    engine::EpisodeTables t;
    t.episode = 4;
    t.lastFNo = 16;
    t.sparks = 1;
    t.congCached = true;
    t.musicFor = [](const engine::RoomEngine& e, std::string_view scene) -> std::string {
      if (scene == "main1") return e.num("puzzle2") >= 3 ? "MsoundBg4b" : "MsoundBg4";
      if (scene == "main2") return "MsoundBg4a";
      return "";
    };
    t.fullVolumeScenes = {"main1", "main2"};
    t.sceneVolumes = {{"zoom2", 0.1}};
    t.intKeys = {"puzzle1",  "puzzle2",        "puzzle3",  "puzzle4",  "puzzle5",   "puzzle6",
                 "puzzle7",  "puzzle7a",       "puzzle8",  "puzzle8a", "puzzle8b",  "puzzle8c",
                 "puzzle9",  "puzzle10",       "puzzle11", "puzzle12", "puzzle13",  "puzzle14",
                 "puzzle25", "puzzle26",       "puzzle30", "puzzle31", "puzzle32",  "puzzle33",
                 "puzzle35", "puzzle36",       "puzzle51", "ipuzzle1", "ipuzzle1a", "ipuzzle1b",
                 "slide1",   "slide4",         "slide5",   "slide6",   "panel1",    "panel2",
                 "panel3",   "panel4",         "task1",    "tasvar1",  "tasvar2",   "cutscene1",
                 "labclose", "zpuzzlesolved1", "Gobj1",    "pcount"};
    t.boolKeys = {"clue1", "clue2", "clue3", "clue4", "clue7", "clue8"};
    // Hints: no beginner help; every paid hint has one key wherever it is offered.
    t.beginnerHelp = false;
    t.inventoryKeyBase = 1850;
    t.pictureKeyBase = 1350;
    t.sceneGlowMusic = true;
    // The identify button: the board's information picture on the board, else the picture as
    // it was last left.
    t.identifyPicture = [](const engine::RoomEngine& e) {
      return e.sceneLabel() == "zoom2" ? 2 : 0;
    };
    t.progressStep = [](int32_t) { return 3; };
    t.barFull = [](const engine::RoomEngine& e) { return e.num("puzzle26") >= 3; };
    // Each pickup counts its step as it lands, with its field; the bag's first paper counts none.
    t.pickupSteps[3] = engine::EpisodeTables::PickupStep::None;
    t.stacks = {{kMusicPaper, "Gobj1"}};
    t.hotspotArrowSound = true;
    t.hintOffWhileDragging = true;
    // Task 1 is acknowledged as the board leaves; task 2 a second after the board is down, when
    // story page 2 (or, once it was read, the cutscene) follows.
    using Task = engine::EpisodeTables::Task;
    Task t1;
    t1.field = "tasvar1";
    t1.text = 1;
    t1.ack = Task::Ack::BoardAway;
    Task t2;
    t2.field = "tasvar2";
    t2.text = 2;
    t2.ack = Task::Ack::AfterDelay;
    t2.then = [](engine::RoomEngine& e) {
      // The board's work is over: it goes, so that nothing covers the page that follows.
      e.clearTaskPanel();
      if (e.num("panel2") < 1) {
        ClipPtr story = e.gameMc() ? e.gameMc()->child("stxt") : nullptr;
        if (story) {
          story->setVisible(true);
          story->gotoAndStop(2);
          for (const char* n : {"txt", "txt1", "skipbtn.txt"}) e.localize(story->find(n));
          e.bindStoryText();
          return;
        }
      }
      e.gotoScene("zoom1");
    };
    t.tasks.rows = {t1, t2};
    t.tasks.doneText = 3;
    t.tasks.nextTextMs = 1000;
    t.tasks.ackDelayMs = 1000;
    // Story pages: 1 opens the episode and the task introduction, 2 leads to the cutscene, 3
    // (only its close button) gives the Mobile.
    using Row = engine::EpisodeTables::StoryRow;
    for (const char* b : {"skipbtn", "closetextbtn"}) {
      Row p1;
      p1.button = b;
      p1.first = p1.last = 1;
      p1.flag = "panel1";
      p1.then = [](engine::RoomEngine& e, bool marked) {
        if (marked && e.num("task1") < 1) e.taskappearfun();
      };
      t.story.push_back(p1);
      Row p2;
      p2.button = b;
      p2.first = p2.last = 2;
      p2.flag = "panel2";
      p2.onlyUnmarked = true;
      p2.then = [](engine::RoomEngine& e, bool) {
        if (e.num("tasvar2") >= 2 && e.num("cutscene1") < 1) e.gotoScene("zoom1");
      };
      t.story.push_back(p2);
    }
    Row skip3;
    skip3.button = "skipbtn";
    skip3.first = skip3.last = 3;
    skip3.closes = false;
    t.story.push_back(skip3);
    Row close3;
    close3.button = "closetextbtn";
    close3.first = close3.last = 3;
    close3.flag = "panel3";
    close3.mark = 2;
    close3.onlyUnmarked = true;
    close3.then = [](engine::RoomEngine& e, bool) {
      // The Mobile flies in; it counts no progress step.
      e.clickFunction(kMobile, "panel4", e.num("panel4"), false);
    };
    t.story.push_back(close3);
    return t;
  }();
  return t;
}

void Rgamecontainer4::sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) {
  h["main1"] = [this] { main1Handler(); };
  h["main2"] = [this] { main2Handler(); };
  h["zoom1"] = [this] { zoom1Handler(); };
  h["zoom2"] = [this] { zoom2Handler(); };
  h["zoom13"] = [this] { zoom13Handler(); };
  h["zoom14"] = [this] { zoom14Handler(); };
}

ClipPtr Rgamecontainer4::sceneChild(std::string_view path) const {
  return gameMc() ? gameMc()->find(path) : nullptr;
}

ClipPtr Rgamecontainer4::page(int k) const {
  ClipPtr panell = sceneChild("panell");
  if (!panell || panell->state() != k) return nullptr;
  return panell->child("n" + std::to_string(k));
}

void Rgamecontainer4::afterBuild() {
  // The emptied Hand bag out, the Mobile in or out.
  inerwindowfun();
}

void Rgamecontainer4::hintPictureClosed(int /*hintId*/) {
  // A closed clue picture stays on its close-up as an overlay while the puzzle is unsolved.
  struct Overlay {
    const char* view;
    int k;
    const char* slide;
  };
  static const Overlay kOverlays[] = {
      {"a4", 4, "slide1"}, {"a9", 9, "slide4"}, {"a10", 10, "slide5"}, {"a13", 13, "slide6"}};
  ClipPtr panell = sceneChild("panell");
  if (!panell || !panell->visible()) return;
  const std::string view = panell->currentLabel();
  for (const Overlay& o : kOverlays) {
    if (view != o.view || num(o.slide) >= 1) continue;
    if (ClipPtr p = page(o.k))
      if (ClipPtr s = p->child(o.slide)) s->setVisible(true);
    setNum(o.slide, 1);
  }
}

}  // namespace qm::ep4
