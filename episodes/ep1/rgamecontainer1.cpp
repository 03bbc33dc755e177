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

const std::vector<ResumeRule>& Rgamecontainer1::resumeTable() {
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

void Rgamecontainer1::sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) {
  // Rooms and story scenes record themselves; the music follows the scene. "main3" and the
  // puzzle screen "zoom51" record nothing, so a resume there returns to the scene before.
  for (const char* s : {"main1", "zoom1"})
    h[s] = [this, label = std::string(s)] {
      recordScene(label);
      gamesound();
    };
  for (const char* s : {"main2", "zoom52"})
    h[s] = [this, label = std::string(s)] { recordScene(label); };
  h["zoom2"] = [this] { zoom2Handler(); };
  h["zoom3"] = [this] { zoom3Handler(); };
  h["main3"] = [] {};
  h["zoom51"] = [] {};
}

void Rgamecontainer1::resumeRules() {
  // Each rule that holds moves the scene at once; the last one that holds decides.
  for (const auto& r : resumeTable())
    if (r.holds(*this)) gotoScene(r.scene);
}

void Rgamecontainer1::afterBuild() {
  // The tutorial entry comes with the tutorial itself; until then its clip stays hidden.
  if (ClipPtr scene = gameMc())
    engine::withChild(scene, "tutorial", [](Clip& c) { c.setVisible(false); });
}

std::string Rgamecontainer1::hintContext() const {
  ClipPtr scene = gameMc();
  if (!scene) return "";
  ClipPtr panell = scene->child("panell");
  if (panell && panell->visible()) return panell->currentLabel();
  return scene->currentLabel();
}

HintView Rgamecontainer1::hintView() const {
  HintView v;
  v.fields = &fields();
  v.guided = guided();
  ClipPtr scene = gameMc();
  if (!scene) return v;
  if (ClipPtr lock = scene->find("panell.n3.mc3.mc3a"))
    for (int i = 0; i < 4; ++i)
      if (ClipPtr w = lock->child("n" + std::to_string(i + 1))) v.wheels[i] = w->state();
  // A shown slot of the strip holds the item its state names.
  std::weak_ptr<Clip> strip = scene->find("mcContent.mcContainer");
  v.inInventory = [strip](int item) {
    ClipPtr c = strip.lock();
    if (!c) return false;
    for (int k = 1; k <= 34; ++k) {
      ClipPtr slot = c->child("i" + std::to_string(k));
      if (slot && slot->visible() && slot->state() == item) return true;
    }
    return false;
  };
  return v;
}

void Rgamecontainer1::HintCountFun1() {
  showHint(chooseHint(hintContext(), hintView()));
}

}  // namespace qm::ep1
