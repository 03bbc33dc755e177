#pragma once
// The headless runner's script language and its executor. One command a line, `#` starting a
// comment; the game runs on virtual time that only the script advances, so a run is the same
// every time. Failures read "NAME:LINE: expected ..., found ...".
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/common/game_host.h"
#include "runtime/core/result.h"
#include "runtime/time/clock.h"

namespace qm::headless {

enum class Verb {
  Wait,           // wait MS
  Until,          // until PATH STATE [MS]
  Tap,            // tap PATH
  Press,          // press PATH
  Release,        // release PATH
  Drag,           // drag PATH TARGET
  Back,           // back
  Deactivate,     // deactivate
  Activate,       // activate
  Expect,         // expect PATH PROPERTY VALUE
  ExpectRecord,   // expect-record KEY JSON
  ExpectEpisode,  // expect-episode KEY JSON
  ExpectSound,    // expect-sound NAME...
  ExpectNoSound,  // expect-no-sound [NAME]
  ExpectLink,     // expect-link URL
  ExpectEvent,    // expect-event NAME [ITEM]
  ExpectQuit,     // expect-quit
  ExpectLang,     // expect-language KEY [PATH]
  Dump,           // dump [PATH]
  Screenshot,     // screenshot FILE
};

// What `expect` reads: the state shown (VALUE a label or a number), the nearest label at or
// before it, the clip's own visible flag, its alpha (within 0.005), its text (numbers compare as
// numbers, `""` is the empty text), its position in its parent and its size (within 0.005), and
// how many children it has.
enum class Property { State, Label, Visible, Alpha, Text, X, Y, Width, Height, Children };

struct Command {
  Verb verb = Verb::Wait;
  int line = 0;
  std::string path;   // the clip; "" for the main clip where a path is optional (dump)
  std::string other;  // drag: the target path; expect-record/-episode: the key; screenshot: file;
                      // expect-event: the event name
  std::string value;  // until: the state; expect*: the expected value (the rest of the line)
  std::vector<std::string> names;  // expect-sound, expect-no-sound: the sound classes
  Value json;                      // expect-record, expect-episode: the expected value
  Property property = Property::State;
  int64_t ms = 0;  // wait: the time; until: the limit
};

constexpr int64_t kDefaultUntilMs = 60000;

// One line: no command for a blank or comment line; on error "expected ..., found ...".
Result<std::optional<Command>> parseLine(std::string_view text, int line);

struct ParseError {
  int line;
  std::string message;
};
struct ParsedScript {
  std::vector<Command> commands;
  std::vector<ParseError> errors;
};
ParsedScript parseScript(std::string_view text);

// Drives a started GameHost. Time starts where the host's player is and moves only by commands.
class ScriptRunner {
 public:
  // `name` prefixes failures (the script's file name).
  ScriptRunner(GameHost& host, std::ostream& out, std::string name = "script");

  // Parses the whole script, then runs it. Any parse error, or the first failing command, is
  // written to the stream and ends the run with false; a good run writes "N commands passed".
  bool run(std::string_view script);
  // One command; false after writing its failure.
  bool execute(const Command& c);

  // Commands passed so far, over every run.
  int passed() const { return passed_; }
  TimeUs now() const { return clock_.now(); }
  // The last failure written, without its "NAME:LINE: " prefix.
  const std::string& lastFailure() const { return lastFailure_; }

 private:
  bool fail(const Command& c, const std::string& expected, const std::string& found);
  ClipPtr clipAt(const Command& c, const std::string& path);
  std::string missingPart(const std::string& path) const;
  void stepTo(TimeUs t);
  void stepFrame();
  Point centre(const Clip& clip) const;

  bool until(const Command& c);
  bool drag(const Command& c);
  bool expect(const Command& c);
  bool expectRecord(const Command& c, const std::function<Value()>& source, const char* what);
  bool expectSound(const Command& c, bool none);
  bool expectLink(const Command& c);
  bool expectEvent(const Command& c);
  bool screenshot(const Command& c);
  bool expectLanguage(const Command& c);
  void dump(const Clip& clip, int depth);

  GameHost& host_;
  std::ostream& out_;
  std::string name_;
  VirtualClock clock_;
  int passed_ = 0;
  std::string lastFailure_;
  // What the fakes had recorded at the last check of each kind: later entries are "since".
  uint64_t soundMark_ = 0;  // the sequence number after the last sound seen
  size_t linkMark_ = 0, eventMark_ = 0;
};

}  // namespace qm::headless
