/*
 * Checks a saved game that arrives as text before it may stand in for the local record. A table
 * pairs each known key with the kind of value it must hold, and both the value checks and the test
 * of names from a remote document read that table. A copy is parsed first, its counts are compared
 * with the local ones, then a checked record is built from it and tried against the limits of a
 * local save. Apart from the table, filled on first use and only read afterwards, nothing is kept
 * between calls.
 */
#include "online/cloud_record.h"

#include <cctype>
#include <cmath>
#include <limits>
#include <map>

#include "shell/app_shell.h"

namespace qm::online {

namespace {

// What the value of a known key must be. Each enumerator needs its own case in fits(): one without
// a case would reach the final `return false`, and every value under its keys would count as bad.
enum class Kind {
  Bool,
  Count,  // a whole number, 0 up to the largest 32-bit one
  Real,   // any finite number
  Text,
  Position,  // the language's place, 1 to 26, as text or as a number (the root record writes it so)
  Language,
  Episode,  // 1 to 50
  Array,
  Record,
  Leader,  // a count, or a count written as decimal text
  Time,    // a finite number or null (unset)
};

// Built once, by the lambda, on the first call. `std::less<>` allows lookup by string_view without
// making a std::string. The assignments overwrite, so a name listed twice would take the later
// kind.
const std::map<std::string, Kind, std::less<>>& knownKeys() {
  static const std::map<std::string, Kind, std::less<>> keys = [] {
    std::map<std::string, Kind, std::less<>> k;
    for (const char* n : {"LangPanelSaw",
                          "ArrayChecked1",
                          "ratemeshowyes",
                          "bgsoundon",
                          "effctsound",
                          "ExpertPlayer",
                          "BiginnerPlayer",
                          "playertype",
                          "dontshow_hintvar",
                          "dontshow_hintvar1",
                          "dontshow_hintvar2",
                          "dontshow_videovar",
                          "dontshow_skipvar",
                          "dontshow_puzzlevideovar",
                          "gift_Timer_checked",
                          "isDailyRewardShow",
                          "hintcollect",
                          "keycollect",
                          "Dayvalue4",
                          "levelComplete",
                          "adsshow",
                          "initial_level_loaded",
                          "level_delete_conform",
                          "level_download_conform",
                          "completed_levels_delete",
                          "consent_showed",
                          "isNotificationDenied",
                          "IsUpdateClicked",
                          "CloudCheck1",
                          "dont_showN",
                          "get_now",
                          "remindLater",
                          "stvalue"})
      k[n] = Kind::Bool;
    for (const char* n : {"tcoin",
                          "TotalHintCount",
                          "NewTotalKeyCount",
                          "TotalEnergyCount",
                          "watchvideo",
                          "levelSkipCount",
                          "lastEntryNo",
                          "SessionNumber",
                          "swftotal",
                          "upcoming1",
                          "upcoming2",
                          "promocategory",
                          "Recomanded_promo_count",
                          "Trending_promo_count",
                          "Latest_promo_count",
                          "newrelease_promo_count",
                          "ExitPromotion_version",
                          "FullPromotion",
                          "promoshowed",
                          "remind_me",
                          "SessionCheckFull",
                          "fpromonews1",
                          "fpromonews2",
                          "fpromo1",
                          "fpromo2",
                          "catlevlId1",
                          "catlevlId2",
                          "catlevlId3",
                          "chapterNum",
                          "rewarddays",
                          "rewardmonth",
                          "rewardyear"})
      k[n] = Kind::Count;
    // Both ends are included: "L0" to "L25". A key such as "L26" is not in the table, so a cloud
    // record's value for it passes unchecked.
    for (int i = 0; i <= 25; ++i) k["L" + std::to_string(i)] = Kind::Count;
    for (int i = 1; i <= 16; ++i) k["loader_count" + std::to_string(i)] = Kind::Count;
    for (const char* n : {"gift_opened_server_Time", "LastEntryLevel", "lastVer"})
      k[n] = Kind::Real;
    k["entry"] = Kind::Time;
    for (const char* n :
         {"cate2", "cate3", "ExitPromotionVersion", "NewgameNameId", "ChangeIdNewCheck"})
      k[n] = Kind::Text;
    k["Langstr"] = Kind::Position;
    k["Language"] = Kind::Language;
    k["ssst"] = Kind::Episode;
    k["LearderValue"] = Kind::Leader;
    for (const char* n :
         {"SpentCount", "SarrShownHint", "ZSarrShownHint", "ZnewSarrShownHint", "SSKarrShownHint",
          "ZnewvideoShownHint", "arrWalkthroughEnabled", "arrpuzzvideoEnabled", "PlayingLevel",
          "LevelOpenedArr2", "RarrWaitingRemove", "DeleteCheckArray", "download_completedArr",
          "StarArray1", "PROGRESS_COUNT"})
      k[n] = Kind::Array;
    for (const char* n : {"Object1to10", "Object11to20", "Object21to30", "Object31to40",
                          "Object41to50", "completed", "data"})
      k[n] = Kind::Record;
    return k;
  }();
  return keys;
}

bool isWhole(double d) {
  // The finite test matters for infinity, which equals its own floor and would otherwise pass as
  // whole.
  return std::isfinite(d) && d == std::floor(d);
}

bool validCount(double d) {
  // 2147483647 passes; 2147483648, -1 and 2.5 do not.
  return isWhole(d) && d >= 0 && d <= std::numeric_limits<int32_t>::max();
}

// Tests the value's type before converting it, so a number written as text fails every numeric
// kind except Leader.
bool fits(const Value& v, Kind kind) {
  switch (kind) {
    case Kind::Bool:
      return v.isBool();
    case Kind::Count:
      return v.isNumeric() && validCount(v.toNumber());
    case Kind::Real:
      return v.isNumeric() && std::isfinite(v.toNumber());
    case Kind::Time:
      return v.isNull() || (v.isNumeric() && std::isfinite(v.toNumber()));
    case Kind::Text:
      return v.isText();
    case Kind::Position:
      // Only a number is held to the range; text passes whatever it says, even when empty.
      return v.isText() ||
             (v.isNumeric() && isWhole(v.toNumber()) && v.toNumber() >= 1 && v.toNumber() <= 26);
    case Kind::Language:
      // The limit of 16 counts bytes, not characters.
      return v.isText() && !v.toText().empty() && v.toText().size() <= 16;
    case Kind::Episode:
      return v.isNumeric() && validCount(v.toNumber()) && v.toNumber() >= 1 && v.toNumber() <= 50;
    case Kind::Array:
      return v.isArray();
    case Kind::Record:
      return v.isRecord();
    case Kind::Leader:
      if (v.isNumeric()) return validCount(v.toNumber());
      if (!v.isText()) return false;
      {
        const std::string t = v.toText();
        // Ten digits are enough for 2147483647. Leading zeros count towards the length, and a
        // ten-digit text above the maximum is left for validCount to refuse.
        if (t.empty() || t.size() > 10) return false;
        // Digits alone are accepted, so "+5", " 5" and "5.0" fail. The cast is needed because
        // isdigit is undefined for a negative char, which a non-ASCII byte can be.
        for (char c : t)
          if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        return validCount(parseNumber(t));
      }
  }
  return false;
}

}  // namespace

Result<RecordRef> parseCloudRecord(std::string_view text, bool* overLimits) {
  // Cleared first, so the caller reads false after a success or an empty text too.
  if (overLimits) *overLimits = false;
  if (text.empty()) return Error{"the saved game is empty"};
  auto r = shell::AppShell::parseRecordText(text);
  if (!r) {
    // Length alone is enough to set the flag: a text that is both too long and malformed counts as
    // over the limits.
    if (overLimits)
      *overLimits = text.size() > shell::AppShell::kMaxRecordBytes || isJsonLimitError(r.error());
    return Error{r.error()};
  }
  return *r;
}

bool fitsLocalSave(const RecordRef& record) {
  // Read back the way the next start reads it: the text may grow in writing ("1E9" becomes
  // "1000000000.0"), and local values kept beside the cloud's add to it.
  auto text = toJson(Value(record));
  // A record that cannot be written as JSON gives false as well. The record read back is dropped;
  // only whether the reading succeeded counts.
  return text && shell::AppShell::parseRecordText(*text).ok();
}

std::optional<double> cloudCount(const Record& cloud, std::string_view key) {
  if (!cloud.has(key)) return std::nullopt;
  const Value& v = cloud.get(key);
  // Returned without a range check, so -3 or 2.5 comes back as it is.
  if (v.isNumeric()) return v.toNumber();
  // The Leader rule applies to text under whichever key was asked for: "12" gives 12, "12a" falls
  // through to NaN.
  if (v.isText() && fits(v, Kind::Leader)) return parseNumber(v.toText());
  // With NaN, both `cloud <= local` and `cloud > local` are false, so the caller neither writes
  // nor adopts.
  return std::numeric_limits<double>::quiet_NaN();
}

RecordRef checkedCloudRecord(const Record& cloud, const Record& local) {
  // A "tcoin" of the wrong kind or out of range, such as -5, refuses the whole copy instead of
  // falling back to the local value.
  if (!cloud.has("tcoin") || !fits(cloud.get("tcoin"), Kind::Count)) return nullptr;
  RecordRef out = makeRecord();
  // Only the cloud's keys are walked: a key found in the local record alone does not reach the
  // result. Neither input is changed.
  for (const auto& [key, value] : cloud.items()) {
    auto known = knownKeys().find(key);
    // The end() test has to come first, as `known->second` is valid only for a key that was found.
    if (known == knownKeys().end() || fits(value, known->second)) {
      out->set(key, value);
    } else if (local.contains(key)) {
      // For example, a cloud "ssst" of 51 is out of range: a local 7 takes its place, and with no
      // local value the key is left out. The local value is not checked itself.
      out->set(key, local.get(key));
    }
  }
  return out;
}

bool allowedNewGameKey(std::string_view key) {
  // The empty test also protects the read of `key[0]` below.
  if (key.empty() || key.size() > 32) return false;
  if (!std::isalpha(static_cast<unsigned char>(key[0]))) return false;
  for (char c : key)
    if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_') return false;
  // "Game<n>", "Rew<n>", "L<n>" and the like: a word followed by a number belongs to the game.
  for (std::string_view prefix : {"Game", "Rew", "L", "Object", "loader_count"}) {
    // The name must be longer than the prefix, or a bare "Game" would count as all digits.
    // "Game12" and "L99" are refused here, while "Level2" goes on, since "evel2" is not a number.
    if (key.size() > prefix.size() && key.substr(0, prefix.size()) == prefix) {
      bool digits = true;
      for (char c : key.substr(prefix.size()))
        digits = digits && std::isdigit(static_cast<unsigned char>(c));
      if (digits) return false;
    }
  }
  // An exact match that respects case: "tcoin" is refused, "Tcoin" is not.
  return knownKeys().find(key) == knownKeys().end();
}

}  // namespace qm::online
