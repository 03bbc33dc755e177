#include "episodes/ep1/rgamecontainer1.h"

namespace qm::ep1 {

namespace {

// Items 3, 4 and 5 are three pieces of one blueprint and share their name.
const std::vector<std::pair<const char*, std::array<const char*, 8>>> kNames = {
    {"english",
     {"Dustbin", "File", "Model blueprint", "Model blueprint", "Model blueprint", "Access Card",
      "Gun", "Battery"}},  // 1
    {"arabic",
     {"صندوق القمامة", "ملف", "مخطط النموذج", "مخطط النموذج", "مخطط النموذج", "بطاقة الدخول",
      "بندقية", "بطارية"}},  // 2
    {"french",
     {"poubelle", "déposer", "Plan du modèle", "Plan du modèle", "Plan du modèle", "carte d'accès",
      "pistolet", "batterie"}},  // 3
    {"german",
     {"Mülltonne", "Datei", "Modellbauplan", "Modellbauplan", "Modellbauplan", "Zugangskarte",
      "Pistole", "Batterie"}},  // 4
    {"greek",
     {"σκουπιδοτενεκές", "αρχείο", "Σχέδιο μοντέλου", "Σχέδιο μοντέλου", "Σχέδιο μοντέλου",
      "κάρτα πρόσβασης", "όπλο", "μπαταρία"}},  // 5
    {"italian",
     {"pattumiera", "file", "Progetto del modello", "Progetto del modello", "Progetto del modello",
      "scheda di accesso", "pistola", "batteria"}},  // 6
    {"polish",
     {"pojemnik na śmieci", "plik", "Schemat modelu", "Schemat modelu", "Schemat modelu",
      "karta dostępu", "pistolet", "bateria"}},  // 7
    {"portuguese",
     {"caixote de lixo", "arquivo", "Planta do modelo", "Planta do modelo", "Planta do modelo",
      "cartão de acesso", "pistola", "bateria"}},  // 8
    {"russian",
     {"мусорная корзина", "файл", "Схема модели", "Схема модели", "Схема модели", "карта доступа",
      "пистолет", "батарея"}},  // 9
    {"turkish",
     {"Çöp kovası", "dosya", "model planı", "model planı", "model planı", "Giriş kartı", "silah",
      "pil"}},  // 10
    {"chineses",
     {"垃圾箱", "文件", "模型蓝图", "模型蓝图", "模型蓝图", "门禁卡", "枪", "电池"}},  // 11
    {"chineseT",
     {"垃圾桶", "文件", "模型藍圖", "模型藍圖", "模型藍圖", "門禁卡", "槍", "電池"}},  // 12
    {"danish",
     {"skraldespand", "fil", "Modelplan", "Modelplan", "Modelplan", "adgangskort", "pistol",
      "batteri"}},  // 13
    {"japanese",
     {"ゴミ箱", "ファイル", "モデルの設計図", "モデルの設計図", "モデルの設計図", "アクセスカード",
      "銃", "バッテリー"}},  // 14
    {"korean",
     {"쓰레기통", "파일", "모델 청사진", "모델 청사진", "모델 청사진", "권한 카드", "총",
      "배터리"}},  // 15
    {"malay",
     {"tong sampah", "fail", "Cetak biru model", "Cetak biru model", "Cetak biru model",
      "kad akses", "pistol", "bateri"}},  // 16
    {"spanish",
     {"basura", "archivo", "plano modelo", "plano modelo", "plano modelo", "tarjeta de acceso",
      "pistola", "batería"}},  // 17
    {"swedish",
     {"soptunna", "fil", "Modell ritning", "Modell ritning", "Modell ritning", "passerkort",
      "pistol", "batteri"}},  // 18
    {"vietnamese",
     {"thùng rác", "tài liệu", "bản thiết kế mô hình", "bản thiết kế mô hình",
      "bản thiết kế mô hình", "thẻ truy cập", "súng", "ắc quy"}},  // 19
    {"dutch",
     {"vuilnisbak", "bestand", "Model blauwdruk", "Model blauwdruk", "Model blauwdruk",
      "toegangskaart", "pistool", "accu"}},  // 20
    {"czech",
     {"popelnice", "soubor", "Modelový plán", "Modelový plán", "Modelový plán", "přístupová karta",
      "pistole", "baterie"}},  // 21
    {"hebrew",
     {"פַּח אַשׁפָּה", "קוֹבֶץ", "תכנית דגם", "תכנית דגם", "תכנית דגם", "כרטיס גישה", "אֶקְדָח",
      "סוֹלְלָה"}},  // 22
    {"thailand",
     {"ถังขยะ", "ไฟล์", "พิมพ์เขียวโมเดล", "พิมพ์เขียวโมเดล", "พิมพ์เขียวโมเดล", "บัตรผ่านประตู", "ปืน",
      "แบตเตอรี่"}},  // 23
    {"hungarian",
     {"kuka", "fájlt", "Modell tervrajz", "Modell tervrajz", "Modell tervrajz", "belépőkártya",
      "pisztoly", "akkumulátor"}},  // 24
    {"indonesia",
     {"tempat sampah", "mengajukan", "Cetak biru model", "Cetak biru model", "Cetak biru model",
      "kartu akses", "senjata", "baterai"}},  // 25
    {"hindi",
     {"कचरे का डिब्बा", "फ़ाइल", "मॉडल खाका", "मॉडल खाका", "मॉडल खाका", "कार्ड एक्सेस करे", "बंदूक",
      "बैटरी"}},  // 26
};

}  // namespace

const std::vector<std::array<std::string, Rgamecontainer1::kItems + 1>>&
Rgamecontainer1::itemNameTables() {
  static const auto tables = [] {
    std::vector<std::array<std::string, kItems + 1>> t;
    for (const auto& [key, names] : kNames) {
      std::array<std::string, kItems + 1> row;
      for (int i = 0; i < kItems; ++i) row[i + 1] = names[i];
      t.push_back(row);
    }
    return t;
  }();
  return tables;
}

std::string Rgamecontainer1::itemName(int str3, int item) {
  const auto& t = itemNameTables();
  if (item < 1 || item > kItems) return "";
  if (str3 < 1 || str3 > static_cast<int>(t.size())) str3 = 1;
  return t[str3 - 1][item];
}

const std::vector<ResumeRule>& Rgamecontainer1::episodeResumeRules() {
  using E = const engine::RoomEngine&;
  static const std::vector<ResumeRule> rules = {
      // The opening dialogue is not finished.
      {[](E e) { return e.num("puzzle12") < 9; }, "zoom2"},
      // Task 1 is done and its cutscene not seen.
      {[](E e) { return e.num("tasvar1") >= 1 && e.num("cutscene1") < 1; }, "zoom3"},
      // The duel is not finished.
      {[](E e) { return e.num("cutscene1") >= 1 && e.num("puzzle11") < 2; }, "zoom1"},
      // The closing dialogue is not finished.
      {[](E e) { return e.num("puzzle11") >= 2 && e.num("puzzle12") < 11; }, "zoom2"},
      // The episode is finished.
      {[](E e) { return e.num("puzzle12") >= 11; }, "cong"},
  };
  return rules;
}

const engine::EpisodeTables& Rgamecontainer1::episodeTables() {
  static const engine::EpisodeTables t = [] {
    engine::EpisodeTables t;
    t.episode = 1;
    t.lastFNo = 35;
    t.sparks = 5;
    t.congCached = true;
    t.music = {{"main1", "MsoundBg1"},
               {"zoom3", "MsoundBg1"},
               {"zoom1", "MsoundBg1a"},
               {"zoom2", "MsoundBg1b"}};
    t.fullVolumeScenes = {"main1", "main2", "zoom1", "zoom2", "zoom3"};
    // Episode 1's progress keys, then the keys its engine restores and resets but never writes.
    t.intKeys = {"puzzle1",   "puzzle2",       "puzzle3",   "puzzle4",   "puzzle4a", "puzzle4b",
                 "puzzle5",   "puzzle6",       "puzzle6a",  "puzzle7",   "puzzle7a", "puzzle9",
                 "puzzle10",  "puzzle11",      "puzzle12",  "puzzle13",  "puzzle14", "puzzle16",
                 "ipuzzle1",  "ipuzzle2",      "ipuzzle2a", "ipuzzle2b", "ipuzzle3", "ipuzzle3a",
                 "ipuzzle3b", "ipuzzle4",      "ipuzzle5",  "ipuzzle6",  "textshow", "cutscene1",
                 "labclose",  "zpuzzlesolved1"};
    for (const char* k :
         {"LastFNotxt",  "invcount",  "slide3",    "slide4",    "slide5",    "slide6",
          "panel2",      "panel3",    "panel4",    "panel5",    "panel6",    "panel7",
          "panel8",      "panel9",    "panell",    "panell0",   "panell1",   "puzzle1a",
          "puzzle1b",    "puzzle2a",  "puzzle3a",  "puzzle5a",  "puzzle8",   "puzzle8a",
          "puzzle8b",    "puzzle8c",  "puzzle9a",  "puzzle9b",  "puzzle9c",  "puzzle9d",
          "puzzle10a",   "puzzle11a", "puzzle12a", "puzzle14a", "puzzle15",  "puzzle17",
          "puzzle18",    "puzzle19",  "puzzle33",  "puzzle51",  "HidPuzvar", "clue1",
          "startanivar", "zpuzzle1",  "zpuzzle2",  "zlab",      "zlab1",     "zlab2",
          "zevidence",   "ipuzzle1a", "ipuzzle1b", "ipuzzle1c", "ipuzzle1d", "ipuzzle2c",
          "ipuzzle2d",   "ipuzzle3c", "ipuzzle3d", "ipuzzle3e", "ipuzzle4a", "ipuzzle7",
          "ipuzzle8",    "ipuzzle9",  "task2",     "tasvar3",   "LGobj1",    "LGobj2",
          "LGobj3",      "LGobjnext"})
      t.intKeys.push_back(k);
    t.boolKeys = {"instruction", "tutofinish1", "tutofinish2", "tutofinish3"};
    t.resetOnlyInts = {"bpuzzle1"};
    return t;
  }();
  return t;
}

namespace {

using E = engine::RoomEngine;

// The blueprint pieces on inspection 3; both placed start the fitting puzzle.
engine::DropRule blueprintDrop(int item, const char* field, const char* piece, const char* spark) {
  return {"iner3",
          {[=](E& e) {
             ClipPtr mc = e.frameChild("mc");
             return mc && mc->currentLabel() == "a1" && e.num(field) < 1 &&
                    e.pressedItem() == item && e.releasedSlot() &&
                    e.releasedSlot()->hitTestClip(*mc);
           },
           [=](E& e) {
             e.setNum(field, 1);
             e.visiblefalse(item);
             // The strip's compaction held the guided hints; the next piece's hint may come.
             e.allowGuidedHint();
             if (ClipPtr p = e.frameChild(std::string("mc.") + piece)) p->setVisible(true);
             if (ClipPtr s = e.frameChild(std::string("mc.") + spark)) s->setVisible(false);
             e.playsoundk("sound9");
             if (ClipPtr mc = e.frameChild("mc"))
               Rgamecontainer1::missingPieceWords(
                   *mc, (e.num("ipuzzle3a") < 1) + (e.num("ipuzzle3b") < 1));
             if (e.num("ipuzzle3a") >= 1 && e.num("ipuzzle3b") >= 1 && e.num("ipuzzle3") < 1) {
               e.setNum("ipuzzle3", 1);
               e.enablefalse();
               e.allowGuidedHint(false);
               if (ClipPtr mc = e.frameChild("mc")) mc->gotoAndPlay(std::string_view("a1"));
             }
           }}};
}

// The used-up inspectable items, after every landing and on room entry.
const std::vector<engine::PlayRule>& usedUpItems() {
  static const std::vector<engine::PlayRule> r = {
      // The papers of inspection 1 are taken: the Dustbin is used up.
      {[](E& e) { return e.num("ipuzzle1") >= 2; }, [](E& e) { e.visiblefalse(1); }},
      // Both blueprint pieces of inspection 2 are taken: the File is used up.
      {[](E& e) { return e.num("ipuzzle2a") >= 1 && e.num("ipuzzle2b") >= 1; },
       [](E& e) { e.visiblefalse(2); }},
  };
  return r;
}

}  // namespace

const engine::PlayTables& Rgamecontainer1::episodePlayTables() {
  static const engine::PlayTables t = [] {
    engine::PlayTables t;
    // The inspections are rows (inspections.cpp), bound as the inventory opens one.
    t.inspections = {{1, "iner1", nullptr}, {2, "iner2", nullptr}, {4, "iner3", nullptr}};
    t.inspectionRoom = "main1";
    // Close-up k opens at state k ("a1".."a7") of `panell`; the inspections follow at 8..10, by
    // label, over the first room. Room 2 has no close-ups.
    t.closeUpRooms = {{"main1", 1, 7, nullptr}};
    t.doors = {"zoom1", "zoom2", "zoom3", "zoom6", "zoom4", "zoom5", "zoom7"};
    t.itemName = [](int str3, int item) { return itemName(str3, item); };
    t.closeUpSteps = closeUpRows();
    for (auto& rows : inspectionRows()) t.closeUpSteps.push_back(std::move(rows));
    // The close-ups' drops are in their rows; these are the inspections'.
    t.drops = {blueprintDrop(3, "ipuzzle3a", "i1", "spark1"),
               blueprintDrop(5, "ipuzzle3b", "i2", "spark2")};
    t.afterPickup = usedUpItems();
    // The Gun and the Battery of close-up 4 are taken: the tutorial, if it shows, ends by play.
    t.afterPickup.push_back({[](E& e) { return e.num("puzzle4a") >= 1 && e.num("puzzle4b") >= 1; },
                             engine::member(&Rgamecontainer1::tutorialEndsByPlay)});
    t.usedUp = usedUpItems();
    // The room refresh is the class's own `updatecheckFun` (room.cpp).
    return t;
  }();
  return t;
}

void Rgamecontainer1::sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) {
  // Rooms and story scenes record themselves; the music follows the scene. "main3" and the
  // puzzle screen "zoom51" record nothing, so a resume there returns to the scene before.
  h["main1"] = [this] { main1Handler(); };
  for (const char* s : {"main2", "zoom52"})
    h[s] = [this, label = std::string(s)] { recordScene(label); };
  h["zoom2"] = [this] { zoom2Handler(); };
  h["zoom3"] = [this] { zoom3Handler(); };
  h["zoom1"] = [this] { zoom1Handler(); };  // the duel (duel.cpp)
  h["main3"] = [] {};
  h["zoom51"] = [] {};
}

}  // namespace qm::ep1
