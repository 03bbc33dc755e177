// The support mail in the current language, its mail link, and the two contact pop-ups.
#include <sys/utsname.h>

#include <array>
#include <string>

#include "shell/app_shell.h"

namespace qm::shell {

namespace {

// The mail's texts of one language: the three device labels, the greeting, the game and version
// labels, the issue, level and comment prompts, and the subject.
struct MailTexts {
  // Compared exactly with the shell's Language value, so spelling and case matter, as in
  // "chineses" and "chineseT".
  const char* key;
  // This label and the next two carry their own separator; ContactDetails appends the value
  // directly, so a label without one would run into it.
  const char* os;
  const char* maker;
  const char* model;
  const char* hello;
  const char* game;
  const char* version;
  // The three prompts from here on get no value: each ends its line in the body for the player to
  // fill in.
  const char* issue;
  const char* level;
  const char* comment;
  // Kept as plain text; mailtoLink encodes it when the link is built.
  const char* subject;
};

// The greeting names the maker's initials, except in Korean, which uses a plain salutation.
constexpr std::array<MailTexts, 26> kMailTexts = {{
    {"english", "Device OS : ", "Device Manufacturer : ", "Device Model : ", "Hello KZR,",
     "Game: ", "For Version: ", "Write Your Issue : ", "For Level: ", "Comment : ",
     "Regarding Issue/Feedback"},
    {"arabic", "نظام تشغيل الجهاز : ", "الشركة المصنعة للجهاز : ", "طراز الجهاز : ", "مرحبا KZR،",
     "اللعبة: ", "للإصدار: ", "اكتب مشكلتك : ", "للمستوى: ", "تعليق : ", "بخصوص مشكلة/ملاحظات"},
    {"french", "OS de l'appareil : ", "Fabricant de l'appareil : ", "Modèle de l'appareil : ",
     "Bonjour KZR,", "Jeu : ", "Pour la version : ", "Décrivez votre problème : ",
     "Pour le niveau : ", "Commentaire : ", "Concernant un problème/avis"},
    {"german", "Betriebssystem des Geräts : ", "Gerätehersteller : ", "Gerätemodell : ",
     "Hallo KZR,", "Spiel: ", "Für Version: ", "Beschreibe dein Problem : ", "Für Level: ",
     "Kommentar : ", "Problem/Feedback"},
    {"greek", "Λειτουργικό συσκευής : ", "Κατασκευαστής συσκευής : ", "Μοντέλο συσκευής : ",
     "Γεια σου KZR,", "Παιχνίδι: ", "Για την έκδοση: ", "Γράψε το πρόβλημά σου : ",
     "Για το επίπεδο: ", "Σχόλιο : ", "Σχετικά με πρόβλημα/σχόλια"},
    {"italian", "Sistema operativo del dispositivo : ", "Produttore del dispositivo : ",
     "Modello del dispositivo : ", "Ciao KZR,",
     "Gioco: ", "Per la versione: ", "Descrivi il tuo problema : ", "Per il livello: ",
     "Commento : ", "Riguardo a problema/feedback"},
    {"polish", "System urządzenia : ", "Producent urządzenia : ", "Model urządzenia : ",
     "Witaj KZR,", "Gra: ", "Dla wersji: ", "Opisz swój problem : ", "Dla poziomu: ",
     "Komentarz : ", "Dotyczy problemu/opinii"},
    {"portuguese", "SO do dispositivo : ", "Fabricante do dispositivo : ",
     "Modelo do dispositivo : ", "Olá KZR,", "Jogo: ", "Para a versão: ",
     "Descreva o seu problema : ", "Para o nível: ", "Comentário : ", "Sobre problema/feedback"},
    {"russian", "ОС устройства : ", "Производитель устройства : ", "Модель устройства : ",
     "Привет, KZR,", "Игра: ", "Для версии: ", "Опишите проблему : ", "Для уровня: ",
     "Комментарий : ", "Проблема/отзыв"},
    {"turkish", "Cihaz İşletim Sistemi : ", "Cihaz Üreticisi : ", "Cihaz Modeli : ", "Merhaba KZR,",
     "Oyun: ", "Sürüm: ", "Sorununuzu yazın : ", "Bölüm: ", "Yorum : ",
     "Sorun/Geri bildirim hakkında"},
    {"chineses", "设备系统 : ", "设备制造商 : ", "设备型号 : ", "你好 KZR，", "游戏：", "版本：",
     "请描述您的问题 : ", "关卡：", "备注 : ", "关于问题/反馈"},
    {"chineseT", "裝置系統 : ", "裝置製造商 : ", "裝置型號 : ", "你好 KZR，", "遊戲：", "版本：",
     "請描述您的問題 : ", "關卡：", "備註 : ", "關於問題/回饋"},
    {"danish", "Enhedens styresystem : ", "Enhedens producent : ", "Enhedens model : ", "Hej KZR,",
     "Spil: ", "Til version: ", "Beskriv dit problem : ", "Til bane: ", "Kommentar : ",
     "Vedrørende problem/feedback"},
    {"japanese", "端末のOS : ", "端末のメーカー : ", "端末のモデル : ", "KZRさん、こんにちは。",
     "ゲーム：", "バージョン：", "問題の内容 : ", "レベル：",
     "コメント : ", "問題・ご意見について"},
    {"korean", "기기 OS : ", "기기 제조사 : ", "기기 모델 : ", "안녕하세요,",
     "게임: ", "버전: ", "문제를 적어 주세요 : ", "레벨: ", "의견 : ", "문제/피드백 관련"},
    {"malay", "OS Peranti : ", "Pengeluar Peranti : ", "Model Peranti : ", "Hai KZR,",
     "Permainan: ", "Untuk Versi: ", "Tulis Masalah Anda : ", "Untuk Tahap: ", "Komen : ",
     "Mengenai Masalah/Maklum Balas"},
    {"spanish", "SO del dispositivo : ", "Fabricante del dispositivo : ",
     "Modelo del dispositivo : ", "Hola KZR,", "Juego: ", "Para la versión: ",
     "Describe tu problema : ", "Para el nivel: ", "Comentario : ", "Sobre un problema/comentario"},
    {"swedish", "Enhetens OS : ", "Enhetens tillverkare : ", "Enhetens modell : ", "Hej KZR,",
     "Spel: ", "För version: ", "Beskriv ditt problem : ", "För nivå: ", "Kommentar : ",
     "Angående problem/feedback"},
    {"vietnamese", "Hệ điều hành thiết bị : ", "Nhà sản xuất thiết bị : ", "Mẫu thiết bị : ",
     "Xin chào KZR,", "Trò chơi: ", "Phiên bản: ", "Mô tả sự cố của bạn : ", "Màn chơi: ",
     "Bình luận : ", "Về sự cố/góp ý"},
    {"dutch", "Besturingssysteem apparaat : ", "Fabrikant apparaat : ", "Model apparaat : ",
     "Hallo KZR,", "Spel: ", "Voor versie: ", "Beschrijf je probleem : ", "Voor level: ",
     "Opmerking : ", "Betreft probleem/feedback"},
    {"czech", "OS zařízení : ", "Výrobce zařízení : ", "Model zařízení : ", "Ahoj KZR,",
     "Hra: ", "Pro verzi: ", "Popište svůj problém : ", "Pro úroveň: ", "Komentář : ",
     "Ohledně problému/zpětné vazby"},
    {"hebrew", "מערכת ההפעלה של המכשיר : ", "יצרן המכשיר : ", "דגם המכשיר : ", "שלום KZR,",
     "משחק: ", "לגרסה: ", "תאר את הבעיה : ", "לשלב: ", "הערה : ", "בנוגע לבעיה/משוב"},
    {"thailand", "ระบบปฏิบัติการของอุปกรณ์ : ", "ผู้ผลิตอุปกรณ์ : ", "รุ่นอุปกรณ์ : ", "สวัสดี KZR,", "เกม: ",
     "สำหรับเวอร์ชัน: ", "เขียนปัญหาของคุณ : ", "สำหรับด่าน: ", "ความคิดเห็น : ", "เกี่ยวกับปัญหา/ข้อเสนอแนะ"},
    {"hungarian", "Eszköz operációs rendszere : ", "Eszköz gyártója : ", "Eszköz típusa : ",
     "Szia kzr,", "Játék: ", "Verzió: ", "Írd le a problémát : ", "Pálya: ", "Megjegyzés : ",
     "Probléma/visszajelzés"},
    {"indonesia", "OS Perangkat : ", "Produsen Perangkat : ", "Model Perangkat : ", "Halo kzr,",
     "Game: ", "Untuk Versi: ", "Tulis Masalah Anda : ", "Untuk Level: ", "Komentar : ",
     "Tentang Masalah/Masukan"},
    {"hindi", "डिवाइस ओएस : ", "डिवाइस निर्माता : ", "डिवाइस मॉडल : ", "नमस्ते के.ज़ेड.आर.,",
     "गेम: ", "संस्करण: ", "अपनी समस्या लिखें : ", "लेवल: ", "टिप्पणी : ", "समस्या/प्रतिक्रिया के बारे में"},
}};

const MailTexts& textsFor(std::string_view key) {
  // Every row of the table must be filled. The array size is written by hand, and a row too few
  // would leave a null key at the end, which must not be turned into a string_view for this
  // comparison.
  for (const MailTexts& t : kMailTexts)
    if (key == t.key) return t;
  // A language without a row gets the first one, so English has to stay at the top of the table.
  return kMailTexts[0];
}

// Percent-encodes all but the unreserved characters and `keep`; line breaks of any kind become
// CR LF, as RFC 6068 asks of a mail body.
std::string pctEncode(std::string_view s, std::string_view keep = "") {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  // Works byte by byte, so a letter of several UTF-8 bytes becomes several escapes: "é" is C3 A9
  // and comes out as %C3%A9.
  for (size_t i = 0; i < s.size(); ++i) {
    // Unsigned, so bytes from 0x80 up stay positive; a negative value would index outside kHex
    // below.
    const auto c = static_cast<unsigned char>(s[i]);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                            (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
    // A zero byte is escaped as %00 whatever keep holds.
    if (unreserved || (c != 0 && keep.find(static_cast<char>(c)) != std::string_view::npos)) {
      out.push_back(static_cast<char>(c));
    } else if (c == '\r' || c == '\n') {
      // Steps over the LF of a CR LF pair so that the pair gives one break. A lone CR or LF gives
      // one too, and "\n\n" gives two, which keeps blank lines.
      if (c == '\r' && i + 1 < s.size() && s[i + 1] == '\n') ++i;
      out += "%0D%0A";
    } else {
      out.push_back('%');
      // The high four bits pick the first digit and the low four the second: a space, 0x20,
      // becomes %20.
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

// An address keeps its "@"; everything else that may not stand in a mailto address is encoded.
std::string pctAddress(std::string_view address) {
  // A comma inside an address becomes %2C, so it cannot be confused with the bare commas
  // mailtoLink puts between the cc addresses.
  return pctEncode(address, "@");
}

}  // namespace

// Fills the members that mailtoLink reads. The device details are read once and kept, while the
// texts are rebuilt on each call and so follow a change of language.
void AppShell::ContactDetails() {
  if (!deviceDetailsRead) {
    // The kind of system only: nothing that identifies the device or its owner.
    deviceDetailsRead = true;
    struct utsname u {};
    // A failed uname call or an empty system name falls back to "Linux".
    MyOS = uname(&u) == 0 && u.sysname[0] != '\0' ? std::string(u.sysname) : "Linux";
    MyManufacturer = "Desktop";
    MyModel = "PC";
  }
  const MailTexts& t = textsFor(Language);
  GameName = setting("game.display_name." + Language);
  // A language with no display name of its own uses the English one.
  if (GameName.empty()) GameName = setting("game.display_name.english");
  // Greeting, blank line, game and version, blank line, then the three prompts. The std::string
  // around the greeting is needed because two plain C strings cannot be joined with +.
  MyMess = std::string(t.hello) + "\n\n" + t.game + GameName + "\n" + t.version + version + "\n\n" +
           t.issue + "\n" + t.level + "\n" + t.comment;
  subj = t.subject;
  // Puts the three device lines and a blank line before MyMess, so MyMess has to be complete by
  // now. The result is the whole mail body.
  MySpecs = std::string(t.os) + MyOS + "\n" + t.maker + MyManufacturer + "\n" + t.model + MyModel +
            "\n\n" + MyMess;
}

// Uses subj and MySpecs as the last ContactDetails call left them, so that call has to come first
// for the link to carry the current language.
std::string AppShell::mailtoLink() const {
  std::string cc;
  // Reads support.cc.1 to support.cc.3 and puts a comma before the second and third, giving the
  // form one,two,three.
  for (int i = 1; i <= 3; ++i)
    cc += (i > 1 ? "," : "") + pctAddress(setting("support.cc." + std::to_string(i)));
  // The ?, & and = written here are the link's own separators and stay bare. Inside the values
  // they are escaped, so an & in the subject becomes %26 and cannot start a new field.
  return "mailto:" + pctAddress(setting("support.mail")) + "?cc=" + cc +
         "&subject=" + pctEncode(subj) + "&body=" + pctEncode(MySpecs);
}

void AppShell::openContactPopup(const char* name) {
  ClickSound();
  ClipPtr pop = panel(name);
  if (!pop) return;
  // Bound before the pop-up is shown, so its buttons work from the moment it appears.
  bindContactPopup(*pop);
  if (ClipPtr t = pop->child("txt")) t->gotoAndStop(std::string_view(Language));
  showOnTop(pop);
}

// The pop-up must be owned by a shared_ptr, or shared_from_this throws.
void AppShell::bindContactPopup(Clip& popup) {
  // Bound under fixed identities, so opening the pop-up again binds nothing twice.
  std::weak_ptr<Clip> weak = popup.shared_from_this();
  // Holding the pop-up by reference is fine for this helper, which is used during this call alone;
  // the stored listeners receive fn and not the reference. A button the pop-up lacks is skipped.
  auto press = [&popup](const char* child, const char* id, std::function<void()> fn) {
    if (ClipPtr c = popup.child(child))
      c->on(EventType::Press, id, [fn = std::move(fn)](const Event&) { fn(); });
  };
  // The listener sits on a child of the pop-up, so a strong pointer in it could keep the pop-up
  // alive through its own button. The weak one is locked at the press and does nothing if the
  // pop-up is gone.
  press("btnClose", "closeFun", [this, weak] {
    ClickSound();
    if (ClipPtr p = weak.lock()) p->setVisible(false);
  });
  // A link the platform cannot open is not reported; the pop-up stays open.
  press("mailkzr", "EmailKzr", [this] {
    (void)svc.links.openMail(mailtoLink());
    ClickSound();
  });
  press("fbkzr", "FbKzr", [this] {
    (void)svc.links.openUrl(setting("social.facebook_url"));
    ClickSound();
  });
  press("instakzr", "InstaKzr", [this] {
    (void)svc.links.openUrl(setting("social.instagram_url"));
    ClickSound();
  });
  press("tweetkzr", "TweetKzr", [this] {
    (void)svc.links.openUrl(setting("social.twitter_url"));
    ClickSound();
  });
  press("Wappkzr", "WappFKzr", [this] {
    (void)svc.links.openUrl(setting("social.whatsapp_chat_url"));
    ClickSound();
  });
}

}  // namespace qm::shell
