// The root save file: reading it at start-up, restoring the fields from it and writing it.
#include <algorithm>

#include "shell/app_shell.h"

namespace qm::shell {

namespace {

bool isLanguageKey(const std::string& key) {
  for (int n = 1; n <= 26; ++n)
    if (AppShell::languageKey(n) == key) return true;
  return false;
}

// "" before the first choice, else a position 1 to 26 written as a whole number.
bool isLanguagePosition(const std::string& text) {
  if (text.empty()) return true;
  for (int n = 1; n <= 26; ++n)
    if (text == std::to_string(n)) return true;
  return false;
}

// How a field is taken from the root record.
enum class Rule {
  IfPresent,  // only when the key holds a value other than null
  Always,     // a missing or null key gives false / 0
  Screens,    // as IfPresent, but only on screen 2 or 10 up
};

// Reads keys of one record into fields, converting to each field's type. Arrays and records are
// taken by reference, so the field and the record keep sharing them; a value of another kind
// leaves such a field alone.
struct Restorer {
  const Record& rec;
  bool screensAllowed;

  const Value* take(std::string_view key, Rule rule) const {
    static const Value kMissing;
    if (rule == Rule::Screens && !screensAllowed) return nullptr;
    const Value& v = rec.get(key);
    if (!v.isNull()) return &v;
    return rule == Rule::Always ? &kMissing : nullptr;
  }
  bool i(std::string_view key, int32_t& f, Rule r = Rule::IfPresent) const {
    if (auto v = take(key, r)) return f = v->toInt(), true;
    return false;
  }
  void u(std::string_view key, uint32_t& f) const {
    if (auto v = take(key, Rule::IfPresent)) f = v->toUInt();
  }
  void n(std::string_view key, double& f) const {
    if (auto v = take(key, Rule::IfPresent)) f = v->toNumber();
  }
  void b(std::string_view key, bool& f, Rule r = Rule::IfPresent) const {
    if (auto v = take(key, r)) f = v->toBool();
  }
  bool t(std::string_view key, std::string& f, Rule r = Rule::IfPresent) const {
    if (auto v = take(key, r)) return f = v->toText(), true;
    return false;
  }
  void a(std::string_view key, ArrayRef& f) const {
    if (auto v = take(key, Rule::IfPresent); v && v->isArray()) f = v->array();
  }
  void r(std::string_view key, RecordRef& f) const {
    if (auto v = take(key, Rule::IfPresent); v && v->isRecord()) f = v->record();
  }
};

}  // namespace

bool AppShell::arrayHolds(const ArrayRef& a, std::string_view key) {
  if (!a) return false;
  return std::any_of(a->begin(), a->end(), [key](const Value& v) {
    return (v.isText() || v.isNumeric()) && v.toText() == key;
  });
}

Result<RecordRef> AppShell::parseRecordText(std::string_view text) {
  // Larger files are damaged or planted, and reading and rewriting one would stall every save.
  if (text.size() > kMaxRecordBytes)
    return Error{"record text over " + std::to_string(kMaxRecordBytes) + " bytes"};
  auto v = fromJson(text, kMaxRecordKeys);
  if (!v) return Error{v.error()};
  if (!v->isRecord()) return Error{"not a record"};
  return v->record();
}

Result<RecordRef> AppShell::readRecordFile(const AppStorage& storage, std::string_view name) {
  // Such a file is unreadable and kept aside by the caller.
  auto text = storage.readText(name, kMaxRecordBytes);
  if (!text) return Error{text.error()};
  if (text->empty()) return makeRecord();
  return parseRecordText(*text);
}

Status AppShell::keepAside(AppStorage& storage, std::string_view name) {
  // Numbered, so a file kept after an earlier failed read is never replaced by a later one.
  constexpr int kMaxCopies = 10000;
  const std::string base = std::string(name) + ".unreadable";
  for (int n = 1; n <= kMaxCopies; ++n) {
    std::string aside = n == 1 ? base : base + "." + std::to_string(n);
    if (!storage.exists(aside)) return storage.rename(name, aside);
  }
  return Status::fail("no free name to keep \"" + std::string(name) + "\" aside");
}

void AppShell::readRootFile() {
  sharedobj = CompletionHolder{};
  sharedobj3 = makeRecord();
  sharedobj3->set("data", Value(makeRecord()));
  if (!svc.storage.exists(kRootFile)) return;
  auto read = readRecordFile(svc.storage, kRootFile);
  if (!read) {
    // Kept for inspection instead of being overwritten by the defaults at the next save.
    svc.player.context().report(std::string(kRootFile) + " unreadable: " + read.error());
    if (auto kept = keepAside(svc.storage, kRootFile); !kept)
      svc.player.context().report("unreadable save not kept aside: " + kept.error());
    return;
  }
  if ((*read)->empty()) return;  // an empty file: nothing saved yet
  sharedobj3 = *read;
  if (sharedobj3->has("tcoin")) {
    retriveDatas1();
  } else {
    MainStorage();  // marks it as a save; its keys are restored from the next start on
  }
}

void AppShell::retriveDatas1() {
  const Restorer k{*sharedobj3, screen() == kDeclaration || screen() >= kTitle};
  constexpr Rule kAlways = Rule::Always, kScreens = Rule::Screens;

  // ---- the save itself and the shell ----
  k.i("tcoin", totalCoins, kAlways);
  k.r("Object1to10", Object1to10);
  k.r("Object11to20", Object11to20);
  k.r("Object21to30", Object21to30);
  k.r("Object31to40", Object31to40);
  k.r("Object41to50", Object41to50);
  // A language the game does not know falls back to the default rather than showing nothing.
  if (k.t("Language", Language, kScreens) && !isLanguageKey(Language)) Language = "english";
  if (k.t("Langstr", Langstr, kScreens) && !isLanguagePosition(Langstr)) Langstr = "";
  if (k.i("str3", str3, kScreens) && (str3 < 1 || str3 > 26)) str3 = 1;
  k.b("bgsoundon", bgsoundon, kScreens);
  k.b("effctsound", effctsound, kScreens);
  k.b("LangPanelSaw", LangPanelSaw);
  k.b("ArrayChecked1", ArrayChecked1);
  k.b("ratemeshowyes", ratemeshowyes);
  k.i("fpromonews1", fpromonews1);
  k.i("fpromonews2", fpromonews2);

  // ---- economy and rewards ----
  k.n("TotalHintCount", TotalHintCount);
  k.n("NewTotalKeyCount", NewTotalKeyCount);
  k.n("TotalEnergyCount", TotalEnergyCount);
  k.b("ExpertPlayer", ExpertPlayer);
  k.b("BiginnerPlayer", BiginnerPlayer);
  k.b("playertype", playertype);
  k.a("SpentCount", SpentCount);
  k.a("SarrShownHint", SarrShownHint);
  k.a("ZSarrShownHint", ZSarrShownHint);
  k.a("ZnewSarrShownHint", ZnewSarrShownHint);
  k.a("SSKarrShownHint", SSKarrShownHint);
  k.a("ZnewvideoShownHint", ZnewvideoShownHint);
  k.a("arrWalkthroughEnabled", arrWalkthroughEnabled);
  k.a("arrpuzzvideoEnabled", arrpuzzvideoEnabled);
  k.b("dontshow_hintvar", dontshow_hintvar, kAlways);
  k.b("dontshow_hintvar1", dontshow_hintvar1, kAlways);
  k.b("dontshow_hintvar2", dontshow_hintvar2, kAlways);
  k.b("dontshow_videovar", dontshow_videovar, kAlways);
  k.b("dontshow_skipvar", dontshow_skipvar, kAlways);
  k.b("dontshow_puzzlevideovar", dontshow_puzzlevideovar);
  k.i("watchvideo", watchvideo);
  k.i("levelSkipCount", levelSkipCount);
  k.b("gift_Timer_checked", gift_Timer_checked);
  k.n("gift_opened_server_Time", gift_opened_server_Time);
  k.b("isDailyRewardShow", isDailyRewardShow);
  k.b("hintcollect", hintcollect);
  k.b("keycollect", keycollect);
  k.b("Dayvalue4", Dayvalue4);
  k.i("rewarddays", rewarddays);
  k.i("rewardmonth", rewardmonth);
  k.i("rewardyear", rewardyear);

  // ---- episode flow ----
  k.i("ssst", ssst);
  k.i("lastEntryNo", lastEntryNo);
  k.i("LearderValue", LearderValue);
  for (int n = 0; n <= 25; ++n) k.i("L" + std::to_string(n), L[n]);
  k.a("PlayingLevel", PlayingLevel);
  k.a("LevelOpenedArr2", LevelOpenedArr2);
  k.a("RarrWaitingRemove", RarrWaitingRemove);
  k.a("DeleteCheckArray", DeleteCheckArray);
  k.a("download_completedArr", download_completedArr);
  k.a("StarArray1", StarArray1);
  k.a("PROGRESS_COUNT", PROGRESS_COUNT);
  k.b("levelComplete", levelComplete);
  k.b("adsshow", adsshow);
  k.b("initial_level_loaded", initial_level_loaded);
  k.b("level_delete_conform", level_delete_conform);
  k.b("level_download_conform", level_download_conform);
  k.b("completed_levels_delete", completed_levels_delete);
  for (int n = 1; n <= 16; ++n) k.i("loader_count" + std::to_string(n), loader_count[n]);
  k.u("fpromo1", fpromo1);
  k.u("fpromo2", fpromo2);
  k.n("LastEntryLevel", LastEntryLevel);
  k.i("chapterNum", chapterNum);
  k.u("catlevlId1", catlevlId1);
  k.u("catlevlId2", catlevlId2);
  k.u("catlevlId3", catlevlId3);

  // ---- online services ----
  k.u("SessionNumber", SessionNumber);
  k.b("consent_showed", consent_showed);
  k.b("isNotificationDenied", isNotificationDenied);
  k.b("IsUpdateClicked", IsUpdateClicked);
  k.b("CloudCheck1", CloudCheck1);
  k.i("swftotal", swftotal);
  k.i("upcoming1", upcoming1);
  k.i("upcoming2", upcoming2);
  k.t("cate2", cate2);
  k.t("cate3", cate3);
  k.i("promocategory", promocategory);
  k.i("Recomanded_promo_count", Recomanded_promo_count);
  k.i("Trending_promo_count", Trending_promo_count);
  k.i("Latest_promo_count", Latest_promo_count);
  k.i("newrelease_promo_count", newrelease_promo_count);
  k.i("ExitPromotion_version", ExitPromotion_version);
  k.t("ExitPromotionVersion", ExitPromotionVersion);
  k.t("NewgameNameId", NewgameNameId);
  k.i("FullPromotion", FullPromotion);
  k.t("ChangeIdNewCheck", ChangeIdNewCheck);
  k.i("promoshowed", promoshowed);
  k.i("remind_me", remind_me);
  k.i("SessionCheckFull", SessionCheckFull);
  k.b("dont_showN", dont_showN);
  k.b("get_now", get_now);
  k.b("remindLater", remindLater);
  k.b("stvalue", stvalue);
  k.n("lastVer", lastVer);
  k.n("entry", entry);

  // Saves from before the opened list existed: every started episode counts as opened. Appends
  // even what the list already holds, as earlier builds did.
  if (!ArrayChecked1) {
    for (int32_t n = 1; n <= 50; ++n)
      if (arrayHolds(PlayingLevel, n)) LevelOpenedArr2->push_back(Value(n));
    sharedobj3->set("LevelOpenedArr2", Value(LevelOpenedArr2));
    ArrayChecked1 = true;
    sharedobj3->set("ArrayChecked1", Value(true));
  }

  k.r("completed", sharedobj.data);

  updateCoins();
}

void AppShell::MainStorage() {
  sharedobj3->set("tcoin", Value(totalCoins));
  // The text is the snapshot; the storage's writer thread writes it. A failed write keeps the
  // record in memory; the next save writes it.
  auto text = toJson(Value(sharedobj3));
  if (text) {
    svc.storage.save(kRootFile, std::move(*text));
  } else {
    svc.player.context().report("save failed: " + text.error());
  }
}

}  // namespace qm::shell
