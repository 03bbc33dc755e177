/*
 * Supplies what is particular to episode 3 as data for the engine: item names, drop and pickup
 * rules, two code locks, resume rules, tasks, story texts and scene handlers. The episode and play
 * tables are built on first use and kept for the whole run; the play table gathers the close-up
 * rows and the local rules. A rule pairs a test with an action, and both get the running engine as
 * an argument. Drops, pickups, rows and hints work together only through named number fields, so a
 * field's values must mean the same in all of them.
 */
#include "episodes/ep3/rgamecontainer3.h"

#include "engine/bound.h"
#include "engine/closeup_steps.h"

namespace qm::ep3 {

namespace {

using E = engine::RoomEngine;

// Items 7, 8 and 12 are never given and have no name; entry 1 of the two Chinese tables ends in
// two zero-width spaces that belong to the text.
const std::vector<std::pair<const char*, std::array<const char*, 20>>> kNames = {
    {"english",
     {"Garbage bin",
      "Cloth",
      "Bottle",
      "Broken bottle",
      "Fuse",
      "Key",
      "",
      "",
      "Scissor",
      "Sand clock",
      "Screws",
      "",
      "Key",
      "Handle",
      "Cable",
      "Lever",
      "Bolt",
      "Puzzle piece",
      "Globe table",
      "Book"}},  // 1
    {"arabic",
     {"سلة المهملات",
      "قماش",
      "زجاجة",
      "زجاجة مكسورة",
      "فيوز",
      "مفتاح",
      "",
      "",
      "مقص",
      "ساعة رملية",
      "أفسد",
      "",
      "مفتاح",
      "مقبض",
      "كابل",
      "رافعة",
      "بولت",
      "قطعة اللغز",
      "طاولة الكرة الأرضية",
      "كتاب"}},  // 2
    {"french",
     {"Poubelle",
      "Chiffon",
      "Bouteille",
      "Bouteille cassée",
      "Fusible",
      "Clé",
      "",
      "",
      "Ciseaux",
      "Horloge de sable",
      "Vis",
      "",
      "Clé",
      "Gérer",
      "Câble",
      "Levier",
      "Verrouiller",
      "Pièce de puzzle",
      "tableau globe",
      "Livre"}},  // 3
    {"german",
     {"Mülleimer",
      "Tuch",
      "Flasche",
      "Zerbrochene Flasche",
      "Sicherung",
      "Taste",
      "",
      "",
      "Schere",
      "Sanduhr",
      "Schrauben",
      "",
      "Taste",
      "Handhaben",
      "Kabel",
      "Hebel",
      "Bolzen",
      "Puzzleteil",
      "Globustisch",
      "Buch"}},  // 4
    {"greek",
     {"Σκουπιδοτενεκές",
      "Πανί",
      "Μπουκάλι",
      "«Σπασμένο μπουκάλι»",
      "Ασφάλεια ηλεκτρική",
      "Κλειδί",
      "",
      "",
      "Ψαλιδίζω",
      "«Ρολόι άμμου»",
      "Βίδα",
      "",
      "Κλειδί",
      "Λαβή",
      "Καλώδιο",
      "Μοχλός",
      "Μπουλόνι",
      "Κομμάτι του παζλ",
      "«Τραπέζι υδρόγειο»",
      "Βιβλίο"}},  // 5
    {"italian",
     {"Secchio della spazzature",
      "Stoffa",
      "Bottiglia",
      "Bottiglia rotta",
      "Fusibile",
      "Chiave",
      "",
      "",
      "Forbice",
      "Orologio della sabbia",
      "Vite",
      "",
      "Chiave",
      "Maniglia",
      "Cavo",
      "Leva",
      "Bullone",
      "Pezzo del puzzle",
      "Tavolo globo",
      "Libro"}},  // 6
    {"polish",
     {"Kosz na śmieci",
      "Płótno",
      "Butelka",
      "Rozbita butelka",
      "Bezpiecznik",
      "Klucz",
      "",
      "",
      "Nożycowy",
      "Zegar piaskowy",
      "Śruba",
      "",
      "Klucz",
      "Uchwyt",
      "Kabel",
      "Dźwignia",
      "Śruba",
      "Kawałek układanki",
      "stół globu",
      "Książka"}},  // 7
    {"portuguese",
     {"Lata de lixo",
      "Pano",
      "Garrafa",
      "Garrafa quebrada",
      "Fusível",
      "Chave",
      "",
      "",
      "Tesoura",
      "Relógio de areia",
      "Parafuso",
      "",
      "Chave",
      "Lidar",
      "Cabo",
      "Alavanca",
      "Parafuso",
      "Peça de quebra-cabeças",
      "mesa globo",
      "Livro"}},  // 8
    {"russian",
     {"Корзина для мусора",
      "Ткань",
      "Бутылка",
      "Разбитая бутылка",
      "Предохранитель",
      "Ключ",
      "",
      "",
      "Ножницы",
      "Песочные часы",
      "Винт",
      "",
      "Ключ",
      "Ручка",
      "Кабель",
      "Рычаг",
      "Болт",
      "Кусок головоломки",
      "стол глобус",
      "Книга"}},  // 9
    {"turkish",
     {"Çöp Kutusu",
      "Kumaş",
      "Şişe",
      "Kırık şişe",
      "Sigorta",
      "Anahtar",
      "",
      "",
      "makas",
      "Kum saati",
      "Vida",
      "",
      "Anahtar",
      "Halletmek",
      "Kablo",
      "Kaldıraç",
      "Cıvata",
      "Yapboz parçası",
      "Küre tablosu",
      "Kitap"}},  // 10
    {"chineses",
     {"垃圾桶\u200b\u200b",
      "布",
      "瓶子",
      "破瓶子",
      "保险丝",
      "钥匙",
      "",
      "",
      "剪刀",
      "沙钟",
      "拧紧",
      "",
      "钥匙",
      "处理",
      "电缆",
      "杠杆",
      "螺栓",
      "一块拼图",
      "地球表",
      "书"}},  // 11
    {"chineseT",
     {"垃圾桶\u200b\u200b",
      "布",
      "瓶子",
      "破瓶子",
      "保險絲",
      "鑰匙",
      "",
      "",
      "剪刀",
      "沙鐘",
      "擰緊",
      "",
      "鑰匙",
      "處理",
      "電纜",
      "槓桿",
      "螺栓",
      "一塊拼圖",
      "地球表",
      "書"}},  // 12
    {"danish", {"Skraldespand", "Klæde", "Flaske",    "Knust flaske", "Sikring",
                "Nøgle",        "",      "",          "Saks",         "Sandur",
                "Skrue",        "",      "Nøgle",     "Håndtere",     "Kabel",
                "Håndtag",      "Bolt",  "puslespil", "Globe tabel",  "Bestil"}},  // 13
    {"japanese",
     {"ゴミ箱",
      "布",
      "ボトル",
      "「壊れたボトル」",
      "ヒューズ",
      "鍵",
      "",
      "",
      "「はさみ」",
      "「砂時計」",
      "スクリュー",
      "",
      "鍵",
      "取り持つ",
      "ケーブル",
      "レバー",
      "ボルト",
      "「パズルピース」",
      "グローブテーブル",
      "本"}},  // 14
    {"korean",
     {"쓰레기통",      "옷감", "병", "깨진 병", "퓨즈", "열쇠",   "",       "",     "가위",
      "모래시계",      "나사", "",   "열쇠",    "핸들", "케이블", "지렛대", "볼트", "퍼즐 조각",
      "글로브 테이블", "책"}},  // 15
    {"malay",
     {"Tong sampah",
      "Kain",
      "Botol",
      "Botol pecah",
      "Fius",
      "Kunci",
      "",
      "",
      "Gunting",
      "Jam pasir",
      "Skru",
      "",
      "Kunci",
      "Pegang",
      "Kabel",
      "Tuas",
      "Bolt",
      "Kepingan teka-teki",
      "Jadual glob",
      "Buku"}},  // 16
    {"spanish",
     {"Tacho de basura",
      "Paño",
      "Botella",
      "Botella rota",
      "Fusible",
      "Llave",
      "",
      "",
      "Cortar con tijeras",
      "Reloj de arena",
      "Tornillo",
      "",
      "Llave",
      "Manejar",
      "Cable",
      "Palanca",
      "Tornillo",
      "Pieza de puzzle",
      "Mesa del globo",
      "Libro"}},  // 17
    {"swedish",
     {"Soptunna",
      "Trasa",
      "Flaska",
      "Krossad flaska",
      "Säkring",
      "Nyckel",
      "",
      "",
      "sax",
      "Sandklocka",
      "Skruva",
      "",
      "Nyckel",
      "Hantera",
      "Kabel",
      "Spak",
      "Bult",
      "Pusselbit",
      "Globe table",
      "Bok"}},  // 18
    {"vietnamese", {"Thùng rác", "Vải",  "Chai",      "Vỡ chai",      "Cầu chì",
                    "Chìa khóa", "",     "",          "Cái kéo",      "Đồng hồ cát",
                    "Đinh ốc",   "",     "Chìa khóa", "Xử lý",        "Cáp",
                    "Đòn bẩy",   "Chớp", "Mảnh ghép", "Bảng địa cầu", "Sách"}},  // 19
    {"dutch",
     {"Afvalbak",
      "Lap",
      "Fles",
      "Gebroken fles",
      "Samensmelten",
      "Sleutel",
      "",
      "",
      "Schaar",
      "Zandloper",
      "Schroef",
      "",
      "Sleutel",
      "Hendel",
      "Kabel",
      "Hefboom",
      "Bout",
      "Puzzelstukje",
      "Globe tafel",
      "Boek"}},  // 20
    {"czech",
     {"Odpadkový koš",
      "Tkanina",
      "Láhev",
      "Rozbitá láhev",
      "Pojistka",
      "Klíč",
      "",
      "",
      "Nůžky",
      "Písečné hodiny",
      "Šroub",
      "",
      "Klíč",
      "Rukojeť",
      "Kabel",
      "Páka",
      "Šroub",
      "Kousek skládačky",
      "Glóbusový stůl",
      "Rezervovat"}},  // 21
    {"hebrew",
     {"פח אשפה", "בַּד",         "בקבוק",        "בקבוק שבור", "נתיך", "מַפְתֵחַ", "",    "",
      "מספריים", "שעון חול",   "לִדפּוֹק",        "",           "מַפְתֵחַ", "ידית", "כֶּבֶל", "מָנוֹף",
      "בְּרִיחַ",    "חתיכת פאזל", "שולחן גלובוס", "סֵפֶר"}},  // 22
    {"thailand", {"ถังขยะ", "ผ้า",     "ขวด",       "ขวดแตก",     "ฟิวส์",        "สำคัญ", "",
                  "",      "กรรไกร", "นาฬิกาทราย", "กรู",         "",           "สำคัญ", "รับมือ",
                  "เคเบิล", "คันโยก",  "สายฟ้า",     "ชิ้นส่วนปริศนา", "ตารางลูกโลก", "หนังสือ"}},  // 23
    {"hungarian",
     {"Szemeteskuka",
      "Szövet",
      "Üveg",
      "Broken palack",
      "Biztosíték",
      "Kulcs",
      "",
      "",
      "olló",
      "Homokóra",
      "Csavar",
      "",
      "Kulcs",
      "Fogantyú",
      "Kábel",
      "kar",
      "Csavar",
      "Kirakós darab",
      "Globe table",
      "Könyv"}},  // 24
    {"indonesia",
     {"Tempat sampah",
      "Kain",
      "Botol",
      "Botol pecah",
      "Sekering",
      "Kunci",
      "",
      "",
      "Menggunting",
      "Jam pasir",
      "Baut",
      "",
      "Kunci",
      "Menangani",
      "Kabel",
      "Tuas",
      "Baut",
      "Potongan teka-teki",
      "Meja dunia",
      "Buku"}},  // 25
    {"hindi", {"कचरा बिन", "कपड़ा", "बोतल",    "टूटी बोतल",   "फ्यूज",      "चाबी", "",
               "",         "कैंची",  "बालू घड़ी", "पेंच",         "",         "चाबी", "सँभालना",
               "केबल",      "लीवर", "बोल्ट",    "पहेली का अंश", "ग्लोब टेबल", "किताब"}},  // 26

};

// The cast is not checked at run time, so rules that use it may stand only in tables run by a
// Rgamecontainer3.
Rgamecontainer3& self(E& e) {
  return static_cast<Rgamecontainer3&>(e);
}

ClipPtr frameAt(E& e, std::string_view path) {
  return e.frameChild(path);
}

// The state clip of close-up k, while the frame shows it.
ClipPtr stateClip(E& e, int k) {
  return e.closeUpClip(k);
}

// Tests only the "mj" part of the released slot, which makes it a finer aim than touchesItem.
// Without a target, a released slot or that part, the answer is no.
bool touchesPoint(E& e, const ClipPtr& target) {
  ClipPtr mj = e.releasedSlot() ? e.releasedSlot()->child("mj") : nullptr;
  return target && mj && target->hitTestClip(*mj);
}

// Tests the whole released slot, so an item counts as soon as any part of it meets the target.
bool touchesItem(E& e, const ClipPtr& target) {
  return target && e.releasedSlot() && target->hitTestClip(*e.releasedSlot());
}

// A Fuse into the fuse box a7: the first at "a2", the second at "a3" (power back, message 6).
engine::DropRule fuseDrop(const char* label, int32_t below) {
  // below serves both as the bound for the old value and as the new value. fuseDrop("a2", 2) takes
  // puzzle7 from 1 to 2, and fuseDrop("a3", 3) takes it from 2 to 3.
  return {"a7",
          {[=](E& e) {
             ClipPtr sc = stateClip(e, 7);
             // The label alone would not do: the clip may still stand at it just after a drop. By
             // then puzzle7 has reached below, so a quick second drop does not match.
             return sc && sc->currentLabel() == label && e.num("puzzle7") < below;
           },
           [=](E& e) {
             ClipPtr sc = stateClip(e, 7);
             // A wrong item or a miss returns before anything is changed, so the item is not used
             // up.
             if (e.pressedItem() != Rgamecontainer3::kFuse || !touchesPoint(e, sc)) return;
             const bool last = below >= 3;
             if (last) e.enablefalse();
             sc->gotoAndPlay(std::string_view(label));
             // Set at once and not when the animation ends, so a close-up closed midway and built
             // again jumps on to the next state.
             e.setNum("puzzle7", below);
             // Both Fuses share one stack in the strip, and a drop takes just one off it.
             e.useOne(Rgamecontainer3::kFuse);
             if (last) {
               // Only the second Fuse gets here, so the message and the room update come once the
               // box has both.
               e.MFuntxt(6);
               self(e).updatecheckFun();
             }
           }}};
}

// The Screws into a12's two holes, while it shows "a2".
engine::DropRule screwDrop() {
  return {"a12",
          {[](E& e) {
             // The holes are not part of this test; a drop with both filled is turned away in the
             // action below.
             ClipPtr sc = stateClip(e, 12);
             return sc && sc->currentLabel() == "a2";
           },
           [](E& e) {
             ClipPtr sc = stateClip(e, 12);
             if (e.pressedItem() != Rgamecontainer3::kScrews || !touchesItem(e, sc)) return;
             const char* hole = nullptr;
             // The hole goes by the order of the drops and not by where the Screw lands: the first
             // fills "k1", the second "k2". puzzle12 is left as it is; the two holes have fields
             // of their own.
             if (e.num("puzzle12c") < 1) {
               e.setNum("puzzle12c", 1);
               hole = "k1";
             } else if (e.num("puzzle12d") < 1) {
               e.setNum("puzzle12d", 1);
               hole = "k2";
             } else {
               // Both holes are full. Leaving before useOne keeps the Screw in the strip.
               return;
             }
             e.useOne(Rgamecontainer3::kScrews);
             e.playsoundk("fix");
             e.GlowVisFalseFun();
             // Only the hole's own small clip plays; the close-up's state clip stays where it is.
             if (ClipPtr k = sc->child(hole)) k->gotoAndPlay(std::string_view("a1"));
           }}};
}

// The Scissor into the Sand clock: it opens the clock and comes back at its next state.
engine::DropRule scissorIntoClock() {
  return {"iner1",
          {[](E& e) {
             ClipPtr mc = frameAt(e, "mc");
             // Once the clock is open the view leaves "a1" and the Scissor has no more effect on
             // it.
             return mc && mc->currentLabel() == "a1";
           },
           [](E& e) {
             ClipPtr mc = frameAt(e, "mc");
             if (e.pressedItem() != 9 || !touchesItem(e, mc)) return;
             // The Scissor leaves the strip before the field is looked at, so this happens on each
             // hit, even when the clock needs no opening.
             e.visiblefalse(9);
             e.rearrange();
             // A field already at 1 or more is left alone, so progress is never put back and the
             // opening does not start over.
             if (e.num("ipuzzle1") < 1) {
               e.setNum("ipuzzle1", 1);
               e.enablefalse();
               mc->gotoAndPlay(std::string_view("a1"));
             }
           }}};
}

// Emptied openable items leave the strip: the Sand clock once its Key is out, the Globe table
// once its Puzzle piece is.
const std::vector<engine::PlayRule>& usedUpItems() {
  // The list goes into two tables, afterPickup and usedUp, so a change here works in both. The
  // tests stay true once met, which means the actions can run again and must bear repeating.
  static const std::vector<engine::PlayRule> r = {
      {[](E& e) { return e.num("ipuzzle1") >= 3; },
       [](E& e) { e.visiblefalse(Rgamecontainer3::kSandClock); }},
      {[](E& e) { return e.num("ipuzzle2") >= 3; },
       [](E& e) { e.visiblefalse(Rgamecontainer3::kGlobeTable); }},
  };
  return r;
}

// What follows every landing, in order (the progress step comes after them).
std::vector<engine::PlayRule> afterPickupRules() {
  std::vector<engine::PlayRule> r;
  // Both Fuses of a6 taken: the close-up closes itself and the room follows.
  r.push_back({[](E& e) {
                 // puzzle6b marks that this has been done. The two Fuse fields stay set for good,
                 // so without the mark every later pickup would close the open close-up too.
                 return e.num("puzzle6") >= 2 && e.num("puzzle6a") >= 1 && e.num("puzzle6b") < 1;
               },
               [](E& e) {
                 // The mark is set before the room update, so the test above no longer holds by
                 // the time that runs.
                 e.setNum("puzzle6b", 1);
                 engine::withChild(e.gameMc(), "panell", [](Clip& c) { c.setVisible(false); });
                 self(e).updatecheckFun();
               }});
  // Both Screws out of the Sand clock: its Key comes up.
  r.push_back({[](E& e) {
                 ClipPtr panell = e.gameMc() ? e.gameMc()->child("panell") : nullptr;
                 // The Screws' fields stay at 1 after the view is left, so the test also asks that
                 // the clock's view is the one open. Otherwise a pickup elsewhere would bring this
                 // up.
                 return panell && panell->visible() && panell->currentLabel() == "iner1" &&
                        e.num("ipuzzle1a") >= 1 && e.num("ipuzzle1b") >= 1;
               },
               [](E& e) {
                 ClipPtr mc = frameAt(e, "mc");
                 if (!mc) return;
                 // ipuzzle1 goes to 1 with the Scissor, to 2 here and to 3 when the Key is taken.
                 // At 2 or more the Key has been revealed before, so its state is shown directly
                 // without the animation.
                 if (e.num("ipuzzle1") >= 2) {
                   mc->gotoAndStop(std::string_view("a3"));
                 } else {
                   // Raised before the animation, so a further landing during it takes the branch
                   // above.
                   e.setNum("ipuzzle1", 2);
                   e.enablefalse();
                   mc->gotoAndPlay(std::string_view("a2"));
                 }
               }});
  for (const auto& u : usedUpItems()) r.push_back(u);
  // The Book taken: task 2 is done.
  r.push_back({[](E& e) { return e.num("puzzle16") >= 5 && e.num("tasvar2") < 2; },
               [](E& e) {
                 // tasvar2 goes to 1 here, and the test asks for less than 2, so the task can be
                 // announced again until it has been acknowledged.
                 engine::withChild(e.gameMc(), "panell", [](Clip& c) { c.setVisible(false); });
                 e.setNum("tasvar2", 1);
                 e.taskappearfun();
               }});
  return r;
}

}  // namespace

// Both numbers count from 1. itemName(3, 6), for example, reads row 2 (french), entry 5, and gives
// "Clé". The order of kNames is therefore part of its meaning: a row put in the middle would shift
// the language numbers after it.
std::string Rgamecontainer3::itemName(int str3, int item) {
  // An item out of range gives an empty name, the same as the entries without one. kItems must not
  // exceed 20, the length of each row.
  if (item < 1 || item > kItems) return "";
  // An unknown language falls back to English, the first row: 0 and 27 both become 1.
  if (str3 < 1 || str3 > static_cast<int>(kNames.size())) str3 = 1;
  return kNames[str3 - 1].second[item - 1];
}

// The one place where the answer of a15 is kept: the lock and the hint for its wheels both read
// it, so they cannot drift apart. Entry 0 is a filler that lets wheels 1 to 4 be used as indexes.
const std::array<int, 5>& Rgamecontainer3::FinalArr15() {
  static const std::array<int, 5> a = {0, 4, 5, 6, 2};
  return a;
}

// This lock compares typed text, unlike the one of a15, which compares the states of its wheels.
engine::CodeLockTable Rgamecontainer3::keypadLock() {
  engine::CodeLockTable t;
  t.kind = engine::CodeLockTable::Kind::Keypad;
  t.count = 10;
  t.buttonPrefix = "a";
  // The digits go by position: the first nine keys type their own number and the tenth types 0.
  // The list needs one entry for each of the count keys.
  t.keyDigits = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};  // ansarr1
  t.answerText = "8052";                                             // ansArr9
  // Must not be less than the length of answerText, or the answer could not be typed in full.
  t.maxDigits = 4;  // later presses only animate, until the clear key
  t.display = "disptxt";
  t.clearKey = "clr";
  t.enterKey = "etr";
  t.stepId = "clkfun9";
  t.checkId = "etrfun9";
  t.keySound = "button";
  t.pressedMs = 200;
  t.wrongMessage = 8;
  t.field = "puzzle8";
  // The value at which row "a1" of close-up 8 counts as passed, so a door built again after the
  // code goes straight to "a2", where the Key is needed.
  t.opensTo = 1;
  t.progressStep = false;
  t.openDelayMs = 500;
  // The state that holds the lock: "a1" here, "a3" for the wheels of a15.
  t.openLabel = "a1";
  t.releaseSteps = true;   // the ten keys let go
  t.releaseCheck = false;  // enter and clear keep theirs
  t.lockButtonOpenState = 0;
  return t;
}

// Opens close-up 15 from its third state, after the two taps that take puzzle15 to 2.
engine::CodeLockTable Rgamecontainer3::wheelLock() {
  engine::CodeLockTable t;
  t.kind = engine::CodeLockTable::Kind::Wheels;
  t.count = 4;
  // The wheels are children "n1" to "n4" of the lock; the hint that checks them looks them up by
  // the same names.
  t.wheelPrefix = "n";
  t.buttonPrefix = "a";
  t.lockButton = "lock1";
  t.checkOn = EventType::Click;
  t.stepId = "clk_fun";
  t.checkId = "checkfun_open";
  // Drops the filler at entry 0, which leaves 4, 5, 6, 2. None of these is 1, so a lock at its
  // start position has every wheel wrong.
  t.answer = {FinalArr15()[1], FinalArr15()[2], FinalArr15()[3], FinalArr15()[4]};
  // An unsolved lock built again shows its first symbols: what the player set before is gone
  // with the close-up, and a wheel left on a half-set code would read as a clue.
  t.start = {1, 1, 1, 1};
  t.gateField = "puzzle14";  // the chip of a14 shows the clue first
  t.gateAtLeast = 1;
  t.stepSound = "Marrowsnd";
  t.stepSoundIsUi = true;
  t.pressedMs = 200;
  t.pressedAtWrap = false;
  t.field = "puzzle15";
  // Follows the two taps at 1 and 2. At 3 the hints stop offering the clue and the set-up of
  // close-up 15 stops showing it.
  t.opensTo = 3;
  t.progressStep = true;
  t.openCue = "lock";
  t.openCueIsUi = false;
  t.openDelayMs = 500;
  t.openLabel = "a3";
  t.lockButtonOpenState = 2;
  return t;
}

const std::vector<ResumeRule>& Rgamecontainer3::episodeResumeRules() {
  using C = const engine::RoomEngine&;
  // Taking the Book only brings tasvar2 to 1, which does not match the second rule; the ending is
  // resumed only from 2.
  static const std::vector<ResumeRule> rules = {
      // The call was not heard to its end.
      {[](C e) { return e.num("zoom3") < 1; }, "zoom3"},
      // Task 2 is acknowledged: the episode is over.
      {[](C e) { return e.num("tasvar2") >= 2; }, "cong"},
  };
  return rules;
}

const engine::EpisodeTables& Rgamecontainer3::episodeTables() {
  // The lambda fills a local t of the same name and returns it, so the static one is complete
  // before anyone can read it.
  static const engine::EpisodeTables t = [] {
    engine::EpisodeTables t;
    t.episode = 3;
    t.lastFNo = 55;
    t.sparks = 5;
    t.congCached = false;  // a fresh congratulation clip every completion
    t.music = {{"main1", "MsoundBg3"}, {"main2", "MsoundBg3a"}};
    t.fullVolumeScenes = {"main1", "main2"};
    // Rows, rules and hints reach their fields by these strings, so a renamed key has to be
    // changed in all of them; the compiler will not notice a mismatch.
    t.intKeys = {"labclose",  "zoom3",     "panel2",    "panel3",    "puzzle1",  "puzzle1a",
                 "puzzle2",   "puzzle2a",  "puzzle3",   "puzzle3a",  "puzzle4",  "puzzle5",
                 "puzzle6",   "puzzle6a",  "puzzle6b",  "puzzle7",   "puzzle7a", "puzzle7b",
                 "puzzle8",   "puzzle8a",  "puzzle9",   "puzzle10",  "puzzle11", "puzzle12",
                 "puzzle12a", "puzzle12b", "puzzle12c", "puzzle12d", "puzzle13", "puzzle14",
                 "puzzle15",  "puzzle16",  "puzzle25",  "puzzle30",  "ipuzzle1", "ipuzzle1a",
                 "ipuzzle1b", "ipuzzle2",  "puzzle51",  "puzzle60"};
    t.boolKeys = {"clue1"};
    // No tutorial, no free hints; a paid hint is charged under the rule's own key.
    t.beginnerHelp = false;
    t.inventoryKeyBase = 100;
    t.pictureKeyBase = 0;
    t.pictureCue = false;
    t.identifyPicture = [](const RoomEngine&) { return 9; };
    // 3 a step below 65 points, then 2: 39 steps make exactly 100.
    t.progressStep = [](int32_t count) { return count < 65 ? 3 : 2; };
    // Full means the Book is taken, whatever the points say. In points, 22 steps of 3 make 66 and
    // 17 steps of 2 add the remaining 34.
    t.barFull = [](const RoomEngine& e) { return e.num("puzzle16") >= 5; };
    // These two items are picked up twice each, and the drop rules spend them one at a time with
    // useOne.
    t.stacks = {{kFuse, "Gobj1"}, {kScrews, "Gobj2"}};
    t.hintOffWhileDragging = true;

    using Task = engine::EpisodeTables::Task;
    Task one;
    one.field = "tasvar1";
    one.text = 1;
    one.ack = Task::Ack::BoardAway;
    Task two;
    two.field = "tasvar2";
    two.text = 2;
    two.ack = Task::Ack::BoardDown;
    two.scene = "zoom2";
    // The rows are copied here, so both tasks must be filled in before this line; a later change
    // to one or two would be lost.
    t.tasks.rows = {one, two};
    t.tasks.doneText = 3;
    t.tasks.doneTab = 1;  // the header stays at rest: its tab has one state here
    t.tasks.nextTextMs = 1000;

    // The story texts: skip hides a page set without marking it read; close marks it. The
    // first text's close announces task 1 once; the final text's close and skip both end the
    // episode (a skip there would leave an open book with nothing to tap).
    using Row = engine::EpisodeTables::StoryRow;
    // Sets only the clip and the button. flag and then keep their defaults, and the two plain skip
    // rows rely on that.
    auto row = [](const char* clip, const char* button) {
      Row r;
      r.clip = clip;
      r.button = button;
      return r;
    };
    Row skip1 = row("stxt", "skipbtn");
    Row close1 = row("stxt", "closetextbtn");
    close1.flag = "panel1";
    close1.then = [](RoomEngine& e, bool) {
      // task1 is tested because the text may be closed more than once, and the announcement must
      // not come back.
      if (e.num("task1") < 1) e.taskappearfun();
    };
    Row skip2 = row("stxt1", "skipbtn");
    Row close2 = row("stxt1", "closetextbtn");
    close2.flag = "panel2";
    Row end = row("stxt2", "closetextbtn");
    end.flag = "panel3";
    end.then = [](RoomEngine& e, bool) { e.gotoScene("cong"); };
    // Copied after flag and then were set, so skipping the final text marks it read and goes to
    // "cong" just as closing does.
    Row endSkip = end;
    endSkip.button = "skipbtn";
    t.story = {skip1, close1, skip2, close2, end, endSkip};
    return t;
  }();
  return t;
}

const engine::PlayTables& Rgamecontainer3::episodePlayTables() {
  // The table is built once and outlives a container that is left and made again. Its rules must
  // therefore work on the engine they are handed and never capture an instance.
  static const engine::PlayTables t = [] {
    engine::PlayTables t;
    // An inner view is bound as a close-up's rows are, when its item opens it.
    // The inner views are rows on the frame's states 17 and 18, bound as the view opens.
    t.inspections = {{kSandClock, "iner1", nullptr}, {kGlobeTable, "iner2", nullptr}};
    t.inspectionRoom = "main2";
    // Both rooms share the one set-up. Their ranges, 1 to 8 and 9 to 16, together cover the
    // numbers it accepts.
    auto setUp = engine::member(&Rgamecontainer3::panellnfun2);
    t.closeUpRooms = {{"main1", 1, 8, setUp}, {"main2", 9, 16, setUp}};
    t.itemName = [](int str3, int item) { return itemName(str3, item); };
    t.closeUpSteps = closeUpRows();
    // The plain drops are in the rows; these are the episode's own.
    t.drops = {fuseDrop("a2", 2), fuseDrop("a3", 3), scissorIntoClock(), screwDrop()};
    t.afterPickup = afterPickupRules();
    // The same rules stand at the end of every landing through afterPickup, ahead of the one for
    // the Book.
    t.usedUp = usedUpItems();
    return t;
  }();
  return t;
}

// The handlers capture this, so the map must not be used after the container is gone.
void Rgamecontainer3::sceneHandlers(std::map<std::string, std::function<void()>, std::less<>>& h) {
  h["main1"] = [this] { main1Handler(); };
  h["main2"] = [this] { main2Handler(); };
  h["zoom3"] = [this] { zoom3Handler(); };
  h["zoom2"] = [this] { zoom2Handler(); };
  h["zoom51"] = [this] { zoom51Handler(); };
}

// Gives null both when there is no movie and when the path is not found, so callers have to test
// the result.
ClipPtr Rgamecontainer3::roomChild(std::string_view path) const {
  return gameMc() ? gameMc()->find(path) : nullptr;
}

void Rgamecontainer3::hintPictureClosed(int id) {
  ClipPtr panell = gameMc() ? gameMc()->child("panell") : nullptr;
  // The clue belongs to the open close-up, so with the panel hidden nothing is shown or recorded.
  if (!panell || !panell->visible()) return;
  const std::string at = panell->currentLabel();
  // Hint pictures 1 and 3 leave their clue on a8 and a15 for good, once.
  if (at == "a8" && num("slide1") < 1 && id == 1) {
    // Picture 1 is the one a8's keypad hint opens, so its id is tested as well as the place;
    // another picture closed on a8 leaves no clue.
    engine::withChild(panell, "n8.slide1", [](Clip& c) { c.setVisible(true); });
    setNum("slide1", 1);
  } else if (at == "a15" && num("slide2") < 1 && id == 3) {
    engine::withChild(panell, "n15.slide2", [](Clip& c) { c.setVisible(true); });
    // Showing the clip lasts only as long as this close-up does. The field is what brings the clue
    // back when a15 is built again, as long as puzzle15 is below 3.
    setNum("slide2", 1);
  }
}

}  // namespace qm::ep3
