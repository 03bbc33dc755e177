// The five range files, each holding the episode records of ten episodes, and storeData1.
#include <string>

#include "shell/app_shell.h"

namespace qm::shell {

namespace {

struct Range {
  const char* file;
  const char* key;  // the range record's key in the root record
  RecordRef ShellState::*field;
};

constexpr Range kRanges[5] = {
    {"File1to10.conf", "Object1to10", &ShellState::Object1to10},
    {"File11to20.conf", "Object11to20", &ShellState::Object11to20},
    {"File21to30.conf", "Object21to30", &ShellState::Object21to30},
    {"File31to40.conf", "Object31to40", &ShellState::Object31to40},
    {"File41to50.conf", "Object41to50", &ShellState::Object41to50},
};

// Files the record as the current episode's in one range and rewrites that range's file.
void fileRecord(AppShell& shell, int range, const RecordRef& record) {
  if (record) {
    const std::string key = "Game" + std::to_string(shell.ssst);
    shell.Game[shell.ssst] = record;
    (shell.*kRanges[range].field)->set(key, Value(record));
  }
  shell.writeRangeFile(range);
}

}  // namespace

int AppShell::rangeOf(int32_t episode) {
  if (episode <= 10) return 0;
  if (episode <= 50) return (episode - 1) / 10;
  return -1;
}

void AppShell::openRangeFiles() {
  for (int i = 0; i < 5; ++i) {
    const Range& r = kRanges[i];
    // The files win over any copy the root record carried.
    this->*r.field = makeRecord();
    rangeUnreadable_[i] = false;
    if (!svc.storage.exists(r.file)) {
      svc.storage.save(r.file, std::string());
      continue;
    }
    if (auto read = readRecordFile(svc.storage, r.file)) {
      this->*r.field = *read;
    } else {
      rangeUnreadable_[i] = true;
    }
  }
}

void AppShell::writeRangeFile(int range) {
  const Range& r = kRanges[range];
  if (rangeUnreadable_[range]) {
    // What could not be read is kept aside rather than lost under the new content.
    if (auto kept = keepAside(svc.storage, r.file); !kept)
      svc.player.context().report("unreadable save not kept aside: " + kept.error());
    rangeUnreadable_[range] = false;
  }
  // Written on the storage's writer thread; a failed write keeps the record in memory and it
  // goes out with the next.
  auto text = toJson(Value(this->*r.field));
  if (text) {
    svc.storage.save(r.file, std::move(*text));
  } else {
    svc.player.context().report("save failed: " + text.error());
  }
}

void AppShell::Object1to10_storeData1(const RecordRef& record) {
  fileRecord(*this, 0, record);
}
void AppShell::Object11to20_storeData11(const RecordRef& record) {
  fileRecord(*this, 1, record);
}
void AppShell::Object21to30_storeData21(const RecordRef& record) {
  fileRecord(*this, 2, record);
}
void AppShell::Object31to40_storeData31(const RecordRef& record) {
  fileRecord(*this, 3, record);
}
void AppShell::Object41to50_storeData41(const RecordRef& record) {
  fileRecord(*this, 4, record);
}

void AppShell::storeData1(const RecordRef& record) {
  if (!record) return;
  switch (rangeOf(ssst)) {
    case 0:
      Object1to10_storeData1(record);
      break;
    case 1:
      Object11to20_storeData11(record);
      break;
    case 2:
      Object21to30_storeData21(record);
      break;
    case 3:
      Object31to40_storeData31(record);
      break;
    case 4:
      Object41to50_storeData41(record);
      break;
    default:
      break;  // above 50: no range
  }
  WriteGameData();
}

void AppShell::WriteGameData() {
  const int range = rangeOf(ssst);
  if (range < 0 || screen() < kTitle || ssst == 0) return;
  if (!arrayHolds(LevelOpenedArr2, ssst) && !arrayHolds(RarrWaitingRemove, ssst)) return;
  if (sharedobj.data->has("Game" + std::to_string(ssst))) return;
  // The range record itself, so later changes to it ride along with every root save.
  sharedobj3->set(kRanges[range].key, Value(this->*kRanges[range].field));
}

}  // namespace qm::shell
