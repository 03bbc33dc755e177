// gensound: makes a module's sounds from its table (content/<Module>/sounds.json) as mono Ogg
// Vorbis (a name ending ".ogg") or 16-bit mono WAV (".wav") files, so the game's cues are built
// from a few lines of data rather than kept as binaries. Vorbis keeps the packs a fraction of the
// size, and so their hashing at every load; the encoder is seeded alike on every build, so a pack
// changes only when its table does.
//
// The table maps asset entry names ("assets/sounds/click.ogg") to recipes:
//   {"length": 4, "peak": 0.7, "rate": 22050, "parts": [part, ...], "comment": "..."}
// where each part is one tone, or a sequence of notes when "notes" is given:
//   {"wave": "sine|triangle|square|saw|noise", "at": 0, "length": 0.1, "freq": 440, "to": 880,
//    "notes": "C5 E5 - G5+B5", "step": 0.25, "gain": 1, "attack": 0.005, "decay": 0,
//    "release": 0.01, "filter": "low|band|high", "cutoff": 800, "cutoffTo": 2000, "q": 1}
// A sound is as long as its last part unless "length" says otherwise (a loop names its length,
// and no part may run past it, so the loop point has no click). The mix is scaled to "peak".

#include "tools/gensound/ogg_vorbis.h"

#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using json = nlohmann::json;

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kMaxSeconds = 30;

struct Error : std::runtime_error {
  using std::runtime_error::runtime_error;
};

struct Part {
  std::string wave = "sine";
  double at = 0, length = 0;
  std::vector<std::vector<double>> notes;  // one chord (maybe empty: a rest) per step
  double step = 0;
  double freq = 440, to = 0;
  double gain = 1, attack = 0.005, decay = 0, release = 0.01;
  std::string filter;
  double cutoff = 0, cutoffTo = 0, q = 1;
};

struct Recipe {
  double length = 0;  // 0: up to the end of the last part
  double peak = 0.7;
  int rate = 22050;
  std::vector<Part> parts;
};

double number(const json& j, const char* key, double fallback, double lo, double hi,
              const std::string& where) {
  if (!j.contains(key)) return fallback;
  if (!j[key].is_number()) throw Error(where + ": \"" + key + "\" must be a number");
  double v = j[key].get<double>();
  if (!(v >= lo && v <= hi))
    throw Error(where + ": \"" + key + "\" must be within " + std::to_string(lo) + ".." +
                std::to_string(hi));
  return v;
}

void onlyKeys(const json& j, std::initializer_list<const char*> keys, const std::string& where) {
  for (const auto& [k, v] : j.items()) {
    bool known = false;
    for (const char* allowed : keys) known = known || k == allowed;
    if (!known) throw Error(where + ": unknown key \"" + k + "\"");
  }
}

// "A4" is 440 Hz; "C#5", "Bb3" and so on.
double noteFrequency(const std::string& name, const std::string& where) {
  static const int kSemitone[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  size_t i = 0;
  if (name.empty() || name[0] < 'A' || name[0] > 'G')
    throw Error(where + ": bad note \"" + name + "\"");
  int semi = kSemitone[name[i++] - 'A'];
  if (i < name.size() && (name[i] == '#' || name[i] == 'b')) semi += name[i++] == '#' ? 1 : -1;
  if (i + 1 != name.size() || name[i] < '0' || name[i] > '8')
    throw Error(where + ": bad note \"" + name + "\"");
  int midi = 12 * (name[i] - '0' + 1) + semi;
  return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

Part parsePart(const json& j, const std::string& where) {
  if (!j.is_object()) throw Error(where + ": a part must be an object");
  onlyKeys(j,
           {"wave", "at", "length", "notes", "step", "freq", "to", "gain", "attack", "decay",
            "release", "filter", "cutoff", "cutoffTo", "q", "comment"},
           where);
  Part p;
  if (j.contains("wave")) p.wave = j["wave"].is_string() ? j["wave"].get<std::string>() : "";
  if (p.wave != "sine" && p.wave != "triangle" && p.wave != "square" && p.wave != "saw" &&
      p.wave != "noise")
    throw Error(where + ": \"wave\" must be sine, triangle, square, saw or noise");
  p.at = number(j, "at", 0, 0, kMaxSeconds, where);
  p.freq = number(j, "freq", 440, 20, 20000, where);
  p.to = number(j, "to", p.freq, 20, 20000, where);
  p.gain = number(j, "gain", 1, 0, 1, where);
  p.attack = number(j, "attack", 0.005, 0, kMaxSeconds, where);
  p.decay = number(j, "decay", 0, 0, 1000, where);
  p.release = number(j, "release", 0.01, 0, kMaxSeconds, where);
  if (j.contains("filter")) {
    p.filter = j["filter"].is_string() ? j["filter"].get<std::string>() : "";
    if (p.filter != "low" && p.filter != "band" && p.filter != "high")
      throw Error(where + ": \"filter\" must be low, band or high");
  } else if (p.wave == "noise") {
    p.filter = "low";
  }
  p.cutoff = number(j, "cutoff", 2000, 20, 10000, where);
  p.cutoffTo = number(j, "cutoffTo", p.cutoff, 20, 10000, where);
  p.q = number(j, "q", 1, 0.5, 20, where);
  if (j.contains("notes")) {
    if (!j["notes"].is_string()) throw Error(where + ": \"notes\" must be text");
    if (!j.contains("step")) throw Error(where + ": \"notes\" needs a \"step\"");
    p.step = number(j, "step", 0, 0.01, kMaxSeconds, where);
    std::istringstream in(j["notes"].get<std::string>());
    for (std::string token; in >> token;) {
      std::vector<double> chord;
      if (token != "-") {
        for (size_t start = 0; start <= token.size();) {
          size_t plus = token.find('+', start);
          if (plus == std::string::npos) plus = token.size();
          chord.push_back(noteFrequency(token.substr(start, plus - start), where));
          start = plus + 1;
        }
      }
      p.notes.push_back(std::move(chord));
    }
    if (p.notes.empty()) throw Error(where + ": \"notes\" is empty");
    p.length = number(j, "length", p.step, 0.001, kMaxSeconds, where);
  } else {
    if (!j.contains("length")) throw Error(where + ": a part needs a \"length\"");
    p.length = number(j, "length", 0, 0.001, kMaxSeconds, where);
  }
  return p;
}

Recipe parseRecipe(const json& j, const std::string& where) {
  if (!j.is_object()) throw Error(where + ": a sound must be an object");
  onlyKeys(j, {"length", "peak", "rate", "parts", "comment"}, where);
  Recipe r;
  r.length = number(j, "length", 0, 0, kMaxSeconds, where);
  r.peak = number(j, "peak", 0.7, 0.05, 1, where);
  r.rate = static_cast<int>(number(j, "rate", 22050, 8000, 48000, where));
  if (!j.contains("parts") || !j["parts"].is_array() || j["parts"].empty())
    throw Error(where + ": \"parts\" must be a list of one or more parts");
  for (size_t i = 0; i < j["parts"].size(); ++i)
    r.parts.push_back(parsePart(j["parts"][i], where + ", part " + std::to_string(i + 1)));
  return r;
}

double partEnd(const Part& p) {
  if (p.notes.empty()) return p.at + p.length;
  return p.at + p.step * static_cast<double>(p.notes.size() - 1) + p.length;
}

// The noise is the same on every build, so packs only change when their tables do.
struct Noise {
  std::uint32_t state;
  double next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<double>(state) / 2147483648.0 - 1.0;
  }
};

double oscillator(const std::string& wave, double phase, Noise& noise) {
  if (wave == "sine") return std::sin(2 * kPi * phase);
  if (wave == "triangle") return 4 * std::fabs(phase - 0.5) - 1;
  if (wave == "square") return phase < 0.5 ? 1 : -1;
  if (wave == "saw") return 2 * phase - 1;
  return noise.next();
}

// One voice (a tone, or one note of a chord) added into the mix from sample `first`.
void renderVoice(const Part& p, double f0, double f1, double length, std::size_t first, int rate,
                 std::uint32_t seed, std::vector<double>& mix) {
  const std::size_t count = static_cast<std::size_t>(length * rate);
  Noise noise{seed | 1u};
  double phase = 0;
  double low = 0, band = 0;  // state-variable filter
  for (std::size_t i = 0; i < count && first + i < mix.size(); ++i) {
    const double t = static_cast<double>(i) / rate, k = t / length;
    double v = oscillator(p.wave, phase, noise);
    phase += f0 * std::pow(f1 / f0, k) / rate;  // a glide moves evenly in pitch
    phase -= std::floor(phase);
    if (!p.filter.empty()) {
      double fc = p.cutoff * std::pow(p.cutoffTo / p.cutoff, k);
      double g = 2 * std::sin(kPi * std::min(fc, rate / 6.0) / rate);
      double high = v - low - band / p.q;
      band += g * high;
      low += g * band;
      v = p.filter == "low" ? low : p.filter == "band" ? band : high;
    }
    double env = 1;
    if (p.attack > 0 && t < p.attack) env = t / p.attack;
    if (p.decay > 0) env *= std::exp(-p.decay * std::max(0.0, t - p.attack));
    if (p.release > 0 && length - t < p.release) env *= std::max(0.0, (length - t) / p.release);
    mix[first + i] += v * env * p.gain;
  }
}

std::vector<std::int16_t> render(const Recipe& r, const std::string& where) {
  double end = 0;
  for (const auto& p : r.parts) end = std::max(end, partEnd(p));
  double length = r.length > 0 ? r.length : end;
  if (r.length > 0 && end > r.length + 1e-9)
    throw Error(where + ": a part runs past the sound's \"length\"");
  std::vector<double> mix(static_cast<std::size_t>(std::ceil(length * r.rate)), 0.0);
  std::uint32_t seed = 2166136261u;
  for (char c : where) seed = (seed ^ static_cast<unsigned char>(c)) * 16777619u;
  for (const auto& p : r.parts) {
    ++seed;
    auto at = [&](double seconds) { return static_cast<std::size_t>(seconds * r.rate); };
    if (p.notes.empty()) {
      renderVoice(p, p.freq, p.to, p.length, at(p.at), r.rate, seed, mix);
      continue;
    }
    for (size_t n = 0; n < p.notes.size(); ++n)
      for (double f : p.notes[n])
        renderVoice(p, f, f, p.length, at(p.at + p.step * static_cast<double>(n)), r.rate,
                    seed + static_cast<std::uint32_t>(n), mix);
  }
  double top = 0;
  for (double v : mix) top = std::max(top, std::fabs(v));
  if (top <= 0) throw Error(where + ": the sound is silent");
  std::vector<std::int16_t> out(mix.size());
  for (size_t i = 0; i < mix.size(); ++i)
    out[i] = static_cast<std::int16_t>(std::lround(mix[i] / top * r.peak * 32767));
  return out;
}

std::string wav(const std::vector<std::int16_t>& samples, int rate) {
  std::string b;
  auto put32 = [&](std::uint32_t x) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(x >> (8 * i)));
  };
  auto put16 = [&](std::uint16_t x) {
    b.push_back(static_cast<char>(x));
    b.push_back(static_cast<char>(x >> 8));
  };
  const auto bytes = static_cast<std::uint32_t>(samples.size() * 2);
  b += "RIFF";
  put32(36 + bytes);
  b += "WAVEfmt ";
  put32(16);
  put16(1);  // PCM
  put16(1);  // mono
  put32(static_cast<std::uint32_t>(rate));
  put32(static_cast<std::uint32_t>(rate) * 2);
  put16(2);
  put16(16);
  b += "data";
  put32(bytes);
  for (std::int16_t s : samples) put16(static_cast<std::uint16_t>(s));
  return b;
}

// Near-transparent for these tones (about 64 kbit/s for 22 kHz mono): the cues sound as their
// WAV files did at a tenth of the size.
constexpr float kVorbisQuality = 0.6f;

std::string ogg(const std::vector<std::int16_t>& samples, int rate, const std::string& where) {
  std::string out = qm::gensound::encodeOggVorbis(
      1, rate, kVorbisQuality, static_cast<long>(samples.size()),
      [&](int, long i) { return static_cast<float>(samples[static_cast<size_t>(i)]) / 32768.0f; });
  if (out.empty())
    throw Error(where + ": the Vorbis encoder refuses a rate of " + std::to_string(rate));
  return out;
}

// Entry names stay inside the output folder's assets/.
void checkEntryName(const std::string& name, const std::string& where) {
  fs::path p(name);
  bool ok = name.rfind("assets/", 0) == 0 && (p.extension() == ".ogg" || p.extension() == ".wav") &&
            p.is_relative();
  for (const auto& part : p) ok = ok && part != ".." && part != ".";
  if (!ok) throw Error(where + ": the name must be \"assets/<path>.ogg\" (or .wav)");
}

int generate(const std::string& tableFile, const std::string& outDir) {
  std::ifstream in(tableFile, std::ios::binary);
  if (!in) {
    std::cerr << "gensound: " << tableFile << ": cannot read\n";
    return 1;
  }
  std::ostringstream text;
  text << in.rdbuf();
  try {
    json table;
    try {
      table = json::parse(text.str(), nullptr, true, true);
    } catch (const json::exception& e) {
      throw Error(tableFile + ": invalid JSON: " + e.what());
    }
    if (!table.is_object() || table.empty())
      throw Error(tableFile + ": must be an object of sounds by asset name");
    std::vector<std::pair<std::string, std::string>> files;
    for (const auto& [name, recipe] : table.items()) {
      if (name == "comment") continue;
      const std::string where = tableFile + ": \"" + name + "\"";
      checkEntryName(name, where);
      Recipe r = parseRecipe(recipe, where);
      const auto samples = render(r, where);
      files.emplace_back(name, fs::path(name).extension() == ".ogg" ? ogg(samples, r.rate, where)
                                                                    : wav(samples, r.rate));
    }
    if (files.empty()) throw Error(tableFile + ": names no sound");
    // Everything is made before anything is written, and the old files go: a sound dropped from
    // the table must not linger in the pack.
    std::error_code ec;
    fs::remove_all(fs::path(outDir) / "assets", ec);
    for (const auto& [name, bytes] : files) {
      fs::path target = fs::path(outDir) / name;
      fs::create_directories(target.parent_path());
      std::ofstream out(target, std::ios::binary | std::ios::trunc);
      out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
      if (!out) throw Error(target.string() + ": cannot write");
    }
    std::cout << tableFile << ": " << files.size() << " sounds\n";
  } catch (const std::exception& e) {
    std::cerr << e.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"gensound: a module's sounds from its table, as mono Ogg Vorbis or 16-bit WAV"};
  std::string table, out;
  app.add_option("--table", table, "sound table, content/<Module>/sounds.json")->required();
  app.add_option("--out", out, "folder to write assets/... into")->required();
  CLI11_PARSE(app, argc, argv);
  return generate(table, out);
}
