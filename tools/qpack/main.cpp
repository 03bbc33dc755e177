// qpack: makes signing keys, builds signed module packs from content sources, checks packs.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <SDL.h>
#include <SDL_image.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <sstream>

#include "runtime/content/content_io.h"
#include "runtime/pack/pack.h"
#include "tools/qpack/texts.h"

namespace fs = std::filesystem;
using qm::Result;
using Bytes = std::vector<uint8_t>;

namespace {

Result<Bytes> readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  if (!in) return Result<Bytes>::fail(p.string() + ": cannot read");
  std::ostringstream s;
  s << in.rdbuf();
  const std::string text = s.str();
  return Bytes(text.begin(), text.end());
}

// Writes next to the target and renames, so a failed run leaves no half file behind.
bool writeFile(const fs::path& p, std::span<const uint8_t> data, mode_t mode, bool exclusive) {
  // The temporary file sits in the target's own folder because link() and rename() can't cross
  // file systems. The process id keeps two runs at once from sharing a name.
  const fs::path tmp = p.string() + ".tmp-" + std::to_string(getpid());
  // O_EXCL fails if the temporary name already exists, so the bytes go only into a file this call
  // created.
  int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_EXCL, mode);
  if (fd < 0) return false;
  // The mode given to open() is reduced by the umask, so it is set again here to be exact, before
  // any byte is written.
  bool ok = ::fchmod(fd, mode) == 0;
  size_t done = 0;
  // write() may take fewer bytes than asked, so the loop goes on from what was accepted; empty
  // data skips it and gives an empty file.
  while (ok && done < data.size()) {
    ssize_t n = ::write(fd, data.data() + done, data.size() - done);
    if (n <= 0)
      ok = false;
    else
      done += static_cast<size_t>(n);
  }
  // close() stands first in the expression so that it runs even after a failed write; its own
  // failure also counts, as some write errors show up only there.
  ok = ::close(fd) == 0 && ok;
  if (ok && exclusive) {
    // link() fails if the target appeared meanwhile: never overwrite a key by accident.
    ok = ::link(tmp.c_str(), p.c_str()) == 0;
    ::unlink(tmp.c_str());
    // After a successful link() both names led to the same file, so removing the temporary one
    // leaves the target whole.
    return ok;
  }
  // rename() swaps the target in one step: a reader finds either the old file or the complete new
  // one.
  if (ok) ok = ::rename(tmp.c_str(), p.c_str()) == 0;
  if (!ok) ::unlink(tmp.c_str());
  return ok;
}

// A view, not a copy: the string must outlive the span. A temporary made inside a call's
// arguments, as keygen does for the public key, lives until that call returns.
std::span<const uint8_t> asBytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

int keygen(const std::string& secretFile, const std::string& publicFile, bool force) {
  // Both paths are checked before anything is made, so one existing file stops the run with
  // neither key changed.
  for (const auto& f : {secretFile, publicFile}) {
    if (fs::exists(f) && !force) {
      std::cerr << "qpack: " << f << " exists; use --force to replace it\n";
      return 1;
    }
  }
  for (const auto& f : {secretFile, publicFile}) {
    fs::path dir = fs::path(f).parent_path();
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
  }
  qm::pack::KeyPair kp = qm::pack::generateKeyPair();
  std::string secretHex = qm::pack::toHex(kp.secretKey) + "\n";
  // Without --force the write is exclusive, so a key file that appears after the check above still
  // isn't replaced.
  bool ok = writeFile(secretFile, asBytes(secretHex), 0600, !force);
  std::fill(secretHex.begin(), secretHex.end(), '\0');
  if (!ok) {
    std::cerr << "qpack: cannot write " << secretFile << "\n";
    return 1;
  }
  if (!writeFile(publicFile, asBytes(qm::pack::toHex(kp.publicKey) + "\n"), 0644, !force)) {
    std::cerr << "qpack: cannot write " << publicFile << "\n";
    return 1;
  }
  std::cout << "public key " << qm::pack::toHex(kp.publicKey) << "\n";
  return 0;
}

// The folder holding the module folders (content/ for content/<Module>).
fs::path contentRoot(const fs::path& moduleDir) {
  // A trailing slash leaves an empty last component: "content/Example/" first becomes
  // "content/Example", then its parent "content". Without that step the module folder itself would
  // be returned. Making the path absolute first gives even "." a parent.
  fs::path p = fs::absolute(moduleDir).lexically_normal();
  if (p.filename().empty()) p = p.parent_path();
  return p.parent_path();
}

Result<std::string> readText(const fs::path& p) {
  auto b = readFile(p);
  if (!b) return Result<std::string>::fail(b.error());
  return std::string(b->begin(), b->end());
}

// Class names of the imported modules: from their sources next to this module, or from packs
// given on the command line.
Result<std::set<std::string>> importedClasses(const qm::content::ContentSet& set,
                                              const fs::path& src,
                                              const qm::content::ParseOptions& options,
                                              const std::vector<std::string>& importPacks) {
  using R = Result<std::set<std::string>>;
  // Keyed by the module name in each pack's manifest, not by the pack's file name, so a pack may
  // be called anything. Two packs of one module merge their names.
  std::map<std::string, std::set<std::string>> byModule;
  for (const auto& p : importPacks) {
    auto bytes = readFile(p);
    if (!bytes) return R::fail(bytes.error());
    // No key is needed here: only class names are taken from the manifest, to answer whether an
    // imported name exists.
    auto m = qm::pack::readManifestUnverified(*bytes);
    if (!m) return R::fail(p + ": " + m.error());
    for (const auto& [name, binds] : m->classes) byModule[m->module].insert(name);
  }
  std::set<std::string> names;
  const fs::path parent = contentRoot(src);
  for (const auto& mod : set.imports) {
    // A pack given on the command line wins over a source folder of the same module, which then
    // isn't even looked for.
    if (auto it = byModule.find(mod); it != byModule.end()) {
      names.insert(it->second.begin(), it->second.end());
      continue;
    }
    fs::path sibling = parent / mod;
    if (!fs::exists(sibling / "module.json"))
      return R::fail("imported module \"" + mod + "\" not found at " + sibling.string() +
                     "; give its pack with --import-pack");
    // The neighbour's sources are parsed with the same language list, and an error in them fails
    // this build too. Its own imports aren't followed, so only directly imported modules add
    // names.
    auto other = qm::content::parseModuleSources(sibling, options);
    if (!other) return R::fail("imported module \"" + mod + "\":\n" + other.error());
    for (const auto& c : other->classes) names.insert(c.name);
  }
  return names;
}

// Adds the files below <dir>/assets/ (made by the build, e.g. generated sounds) to the module's
// assets, by the entry name they would have in the module folder. Returns where each one is.
Result<std::map<std::string, fs::path>> addAssetsFrom(qm::content::ContentSet& set,
                                                      const std::vector<std::string>& dirs) {
  using R = Result<std::map<std::string, fs::path>>;
  std::map<std::string, fs::path> where;
  for (const auto& d : dirs) {
    std::error_code ec;
    const fs::path root = fs::path(d) / "assets";
    if (!fs::is_directory(root, ec)) return R::fail(root.string() + ": no such folder");
    for (const auto& e : fs::recursive_directory_iterator(root, ec)) {
      if (!e.is_regular_file()) continue;
      // Taken relative to the given folder, not to its assets/ folder, so the prefix stays:
      // <dir>/assets/sounds/click.ogg becomes "assets/sounds/click.ogg".
      std::string name = fs::relative(e.path(), d).generic_string();
      // The binary search needs the module's asset list sorted, which is why new names wait in the
      // map until the loop is done. The map lookup catches a name that two of the given folders
      // share.
      if (where.count(name) || std::binary_search(set.assets.begin(), set.assets.end(), name))
        return R::fail(name + " is both in the module and in " + d);
      where.emplace(name, e.path());
    }
    if (ec) return R::fail(root.string() + ": " + ec.message());
  }
  for (const auto& [name, path] : where) set.assets.push_back(name);
  // Appending broke the order, so the list is sorted again for later users.
  std::sort(set.assets.begin(), set.assets.end());
  return where;
}

// Decodes a PNG entry; null when it does not decode.
struct SurfaceFree {
  void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
std::unique_ptr<SDL_Surface, SurfaceFree> decodePng(const Bytes& data) {
  // The 1 passed to the loader makes it free the stream itself, whether or not decoding works. The
  // stream only points into the data, which must stay alive until the load returns.
  SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
  SDL_Surface* s = rw ? IMG_LoadTyped_RW(rw, 1, "PNG") : nullptr;
  if (!s) return nullptr;
  // One fixed 32-bit layout, whatever the PNG holds, because blank() reads four bytes per pixel
  // and expects alpha in the top eight bits. A failed conversion comes back as null, like a failed
  // decode.
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return std::unique_ptr<SDL_Surface, SurfaceFree>(argb);
}

// Nothing shows: every pixel transparent, or every pixel the same colour.
bool blank(const SDL_Surface& s) {
  // Expects an ARGB8888 surface with at least one pixel, as the first pixel is the colour the
  // others are compared with.
  const auto* first = static_cast<const uint8_t*>(s.pixels);
  uint32_t ref = 0;
  std::memcpy(&ref, first, 4);
  bool same = true, seen = false;
  for (int y = 0; y < s.h; ++y) {
    // Rows are stepped by pitch, which counts bytes and may be larger than four times the width.
    const auto* row = reinterpret_cast<const uint32_t*>(first + static_cast<size_t>(y) * s.pitch);
    for (int x = 0; x < s.w; ++x) {
      seen = seen || (row[x] >> 24) != 0;
      same = same && row[x] == ref;
    }
  }
  // Both tests are needed: transparent pixels may still differ in their hidden colour values, so
  // "same" is false while nothing shows; a filled opaque box has visible pixels but one colour.
  return !seen || same;
}

// Every picture a class names: decodes, shows something, and fits its class's box within a
// pixel at the design size (two at the double size).
std::vector<std::string> checkPictures(const qm::content::ContentSet& set,
                                       const std::map<std::string, Bytes>& assets) {
  // Errors are gathered rather than returned at the first, so one run reports each bad picture.
  std::vector<std::string> errors;
  for (const auto& c : set.classes) {
    for (const auto& [state, picture] : c.pictures) {
      for (int density : {1, 2}) {
        const std::string entry =
            qm::content::pictureEntry(c.name, picture, density == 1 ? "" : "@2x");
        auto it = assets.find(entry);
        if (it == assets.end()) continue;  // validate() reported it
        const std::string at = c.sourceFile + ": class \"" + c.name + "\": " + entry;
        auto s = decodePng(it->second);
        if (!s) {
          errors.push_back(at + ": not a PNG image (" + SDL_GetError() + ")");
          continue;
        }
        // The box is scaled before rounding. A class 41.5 wide gives 42 at the design size,
        // accepting 41 to 43, and 83 at the double size, accepting 81 to 85.
        const int w = static_cast<int>(std::lround(c.look.width * density));
        const int h = static_cast<int>(std::lround(c.look.height * density));
        if (std::abs(s->w - w) > density || std::abs(s->h - h) > density)
          errors.push_back(at + ": is " + std::to_string(s->w) + " x " + std::to_string(s->h) +
                           ", its class's box " + std::to_string(w) + " x " + std::to_string(h) +
                           " (give the SVG that width and height)");
        // Tested even when the size is wrong, so one picture can give two errors.
        if (blank(*s)) errors.push_back(at + ": is blank (one flat colour or transparent)");
      }
    }
  }
  return errors;
}

// Runs each step in turn and stops with 1 at the first that fails. The output is written last, so
// a refused build leaves an earlier pack at that path as it was.
int build(const std::string& src, const std::string& out, const std::string& keyFile,
          std::string languagesFile, const std::vector<std::string>& importPacks,
          const std::vector<std::string>& assetDirs, uint64_t budget,
          const std::string& translations) {
  qm::content::ParseOptions options;
  // Modules live in content/<Module>/, next to the game's language list.
  if (languagesFile.empty()) {
    // The guess is used only if the file exists; without it the options keep their default
    // languages. A list named on the command line must load, or the build fails.
    fs::path guess = contentRoot(src) / "languages.json";
    if (fs::exists(guess)) languagesFile = guess.string();
  }
  if (!languagesFile.empty()) {
    auto langs = qm::content::loadLanguages(languagesFile);
    if (!langs) {
      std::cerr << langs.error() << "\n";
      return 1;
    }
    options.languages = *langs;
  }

  auto keyText = readText(keyFile);
  if (!keyText) {
    std::cerr << "qpack: " << keyText.error() << "\n";
    return 1;
  }
  auto key = qm::pack::secretKeyFromHex(*keyText);
  // The key's text is overwritten before the parse result is checked, so the error return is
  // covered as well.
  std::fill(keyText->begin(), keyText->end(), '\0');
  if (!key) {
    std::cerr << "qpack: " << keyFile << ": " << key.error() << "\n";
    return 1;
  }

  auto set = qm::content::parseModuleSources(src, options);
  if (!set) {
    std::cerr << set.error() << "\n";
    return 1;
  }
  // Translations go in before validate(), so what is checked is the set that will be packed.
  if (!translations.empty()) {
    if (auto st = qpack::applyTranslations(*set, translations, options.languages); !st) {
      std::cerr << "qpack: " << st.error() << "\n";
      return 1;
    }
  }
  // Made files join the asset list before validate() too, so it sees generated sounds and pictures
  // along with the module's own.
  auto extra = addAssetsFrom(*set, assetDirs);
  if (!extra) {
    std::cerr << "qpack: " << extra.error() << "\n";
    return 1;
  }
  auto imported = importedClasses(*set, src, options, importPacks);
  if (!imported) {
    std::cerr << "qpack: " << imported.error() << "\n";
    return 1;
  }
  // The callback answers whether a class name comes from an imported module, which this module's
  // own set can't tell.
  auto errors = qm::content::validate(
      *set, [&](std::string_view n) { return imported->count(std::string(n)) > 0; });
  if (!errors.empty()) {
    for (const auto& e : errors) std::cerr << e << "\n";
    std::cerr << "qpack: " << errors.size() << " error(s) in " << src << "\n";
    return 1;
  }

  std::map<std::string, Bytes> assets;
  for (const auto& name : set->assets) {
    auto found = extra->find(name);
    // A made file is read from where the build put it, any other from the module folder. The
    // choice is never ambiguous, as addAssetsFrom refuses a name found in both.
    auto data = readFile(found != extra->end() ? found->second : fs::path(src) / name);
    if (!data) {
      std::cerr << "qpack: " << data.error() << "\n";
      return 1;
    }
    assets.emplace(name, std::move(*data));
  }
  // Comes after the reading because it needs the pictures' bytes, and before signing so that a bad
  // picture never reaches a pack.
  if (auto bad = checkPictures(*set, assets); !bad.empty()) {
    for (const auto& e : bad) std::cerr << e << "\n";
    std::cerr << "qpack: " << bad.size() << " picture error(s) in " << src << "\n";
    return 1;
  }
  auto pack = qm::pack::buildPack(*set, assets, *key);
  if (!pack) {
    std::cerr << pack.error() << "\n";
    return 1;
  }
  // The limit is on the finished pack, signature and all, and a pack of exactly the budget passes.
  // A budget of 0 turns the check off.
  if (budget > 0 && pack->size() > budget) {
    std::cerr << "qpack: " << src << ": the pack is " << pack->size()
              << " bytes, over its budget of " << budget
              << " (docs/content-format.md, \"Pictures\")\n";
    return 1;
  }
  std::error_code ec;
  // A failure to make the folder isn't reported here: the write that follows then fails and gives
  // the message.
  if (fs::path dir = fs::path(out).parent_path(); !dir.empty()) fs::create_directories(dir, ec);
  // Not exclusive, unlike the key files: a rebuild is meant to replace the last pack.
  if (!writeFile(out, *pack, 0644, false)) {
    std::cerr << "qpack: cannot write " << out << "\n";
    return 1;
  }
  std::cout << out << ": module " << set->module << " v" << set->version << ", "
            << set->classes.size() << " classes, " << assets.size() << " assets\n";
  return 0;
}

// Opens the pack through openPack with the expected module name and public key, so a pack of
// another module is an error even if the file itself is intact.
int verify(const std::string& file, const std::string& module, const std::string& publicFile) {
  auto keyText = readText(publicFile);
  if (!keyText) {
    std::cerr << "qpack: " << keyText.error() << "\n";
    return 1;
  }
  auto key = qm::pack::publicKeyFromHex(*keyText);
  if (!key) {
    std::cerr << "qpack: " << publicFile << ": " << key.error() << "\n";
    return 1;
  }
  auto bytes = readFile(file);
  if (!bytes) {
    std::cerr << "qpack: " << bytes.error() << "\n";
    return 1;
  }
  auto pack = qm::pack::openPack(*bytes, module, *key);
  if (!pack) {
    std::cerr << file << ": " << pack.error() << "\n";
    return 1;
  }
  std::cout << file << ": ok, module " << pack->manifest.module << " v" << pack->manifest.version
            << ", " << pack->content.classes.size() << " classes, " << pack->assets.size()
            << " assets\n";
  return 0;
}

// Needs neither key nor module name: it prints what the manifest says of itself, so success here
// says nothing about the signature.
int info(const std::string& file) {
  auto bytes = readFile(file);
  if (!bytes) {
    std::cerr << "qpack: " << bytes.error() << "\n";
    return 1;
  }
  auto m = qm::pack::readManifestUnverified(*bytes);
  if (!m) {
    std::cerr << file << ": " << m.error() << "\n";
    return 1;
  }
  std::cout << "module " << m->module << " v" << m->version << " (not verified; use qpack verify)\n"
            << "classes:\n";
  for (const auto& [name, binds] : m->classes)
    std::cout << "  " << name << (binds.empty() ? "" : " -> " + binds) << "\n";
  std::cout << "entries:\n";
  for (const auto& [name, hash] : m->entries) std::cout << "  " << name << "  " << hash << "\n";
  return 0;
}

// Finds the language list the same way build() does, so both commands parse a module under the
// same languages. Only the JSON goes to standard output and errors go to standard error, so the
// output can be redirected straight into a file.
int texts(const std::string& src, std::string languagesFile) {
  qm::content::ParseOptions options;
  if (languagesFile.empty()) {
    fs::path guess = contentRoot(src) / "languages.json";
    if (fs::exists(guess)) languagesFile = guess.string();
  }
  if (!languagesFile.empty()) {
    auto langs = qm::content::loadLanguages(languagesFile);
    if (!langs) {
      std::cerr << langs.error() << "\n";
      return 1;
    }
    options.languages = *langs;
  }
  auto set = qm::content::parseModuleSources(src, options);
  if (!set) {
    std::cerr << set.error() << "\n";
    return 1;
  }
  std::cout << qpack::textsJson(qpack::moduleTexts(*set, options.languages));
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App app{"qpack: signed content packs"};
  // Exactly one subcommand must be given; that is what lets the subcommands share the variables
  // below.
  app.require_subcommand(1);

  // Several options write to the same variable: secretFile is filled by keygen's --secret and by
  // build's --key, and publicFile by keygen and verify. A default set here would reach each
  // subcommand that uses the variable.
  std::string secretFile, publicFile, src, out, languages, file, module, translations;
  std::vector<std::string> importPacks, assetDirs;
  bool force = false;
  uint64_t budget = 0;

  auto* kg = app.add_subcommand("keygen", "make a signing key pair (hex files)");
  kg->add_option("--secret", secretFile, "secret key file (written mode 0600)")->required();
  kg->add_option("--public", publicFile, "public key file")->required();
  kg->add_flag("--force", force, "replace existing key files");

  auto* bd = app.add_subcommand("build", "parse, validate, pack and sign a module");
  bd->add_option("--src", src, "module folder, content/<Module>")->required();
  bd->add_option("--out", out, "pack file to write")->required();
  bd->add_option("--key", secretFile, "secret key file")->required();
  bd->add_option("--languages", languages,
                 "language list (default: languages.json next to the module folder)");
  bd->add_option("--import-pack", importPacks, "pack of an imported module, for its class names");
  bd->add_option(
      "--assets-from", assetDirs,
      "folder whose assets/ the build made (generated sounds, rendered pictures), packed with "
      "the module's");
  bd->add_option("--budget", budget, "refuse a pack larger than this many bytes (0: no limit)");
  bd->add_option("--translations", translations,
                 "the language catalogues' texts for this module (tools/locale.py translations)");

  auto* tx =
      app.add_subcommand("texts", "list the texts a module shows, as JSON, for the catalogues");
  tx->add_option("--src", src, "module folder, content/<Module>")->required();
  tx->add_option("--languages", languages,
                 "language list (default: languages.json next to the module folder)");

  auto* vf = app.add_subcommand("verify", "check a pack's signature, hashes and content");
  vf->add_option("file", file, "pack file")->required();
  vf->add_option("--module", module, "module the pack must hold")->required();
  vf->add_option("--public", publicFile, "public key file")->required();

  auto* in = app.add_subcommand("info", "show what a pack's manifest claims (unverified)");
  in->add_option("file", file, "pack file")->required();

  // The macro returns from main by itself on a bad command line or a request for help, so the
  // lines below see only complete options.
  CLI11_PARSE(app, argc, argv);

  if (kg->parsed()) return keygen(secretFile, publicFile, force);
  if (bd->parsed())
    return build(src, out, secretFile, languages, importPacks, assetDirs, budget, translations);
  if (tx->parsed()) return texts(src, languages);
  if (vf->parsed()) return verify(file, module, publicFile);
  if (in->parsed()) return info(file);
  return 1;
}
