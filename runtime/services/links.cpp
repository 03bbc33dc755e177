#include "runtime/services/links.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>

extern char** environ;

namespace qm::services {

namespace {

std::string lower(std::string s) {
  for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool uriByte(unsigned char c) {
  if (c <= 0x20 || c >= 0x7f) return false;
  return std::strchr("\"<>\\^`{|}", c) == nullptr;
}

std::string encode(const std::string& url) {
  static const char* kHex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : url) {
    if (uriByte(c)) {
      out.push_back(static_cast<char>(c));
    } else {
      out.push_back('%');
      out.push_back(kHex[c >> 4]);
      out.push_back(kHex[c & 15]);
    }
  }
  return out;
}

}  // namespace

Result<std::string> checkLink(LinkKind kind, const std::string& url) {
  auto colon = url.find(':');
  if (colon == std::string::npos) return Result<std::string>::fail("not a URL: no scheme");
  std::string scheme = lower(url.substr(0, colon));
  std::string rest = url.substr(colon + 1);
  if (kind == LinkKind::Mail) {
    if (scheme != "mailto") return Result<std::string>::fail("not a mail link: " + scheme);
    if (rest.empty() || rest.front() == '?')
      return Result<std::string>::fail("mail link without address");
    return encode(url);
  }
  if (scheme != "http" && scheme != "https") {
    return Result<std::string>::fail("not a web link: " + scheme);
  }
  if (rest.rfind("//", 0) != 0) return Result<std::string>::fail("web link without host");
  std::string authority = rest.substr(2, rest.find_first_of("/?#", 2) - 2);
  std::string host =
      authority.substr(authority.find('@') == std::string::npos ? 0 : authority.find('@') + 1);
  if (host.empty() || host.front() == ':')
    return Result<std::string>::fail("web link without host");
  return encode(url);
}

std::vector<std::string> openerArgv(const std::string& checkedUrl) {
  // "--" is not used: xdg-open takes no options after its first argument, and the checked URL
  // always begins with its scheme, never with '-'.
  return {"xdg-open", checkedUrl};
}

Spawner posixSpawner() {
  // Children are reaped without waiting, at the next spawn, so none lingers as a zombie for long
  // and the game never blocks on the browser.
  auto children = std::make_shared<std::vector<pid_t>>();
  return [children](const std::vector<std::string>& argv) -> Status {
    auto& list = *children;
    list.erase(std::remove_if(list.begin(), list.end(),
                              [](pid_t p) { return waitpid(p, nullptr, WNOHANG) != 0; }),
               list.end());
    if (argv.empty()) return Status::fail("nothing to run");
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ);
    if (rc != 0)
      return Status::fail(std::string("cannot run ") + argv[0] + ": " + std::strerror(rc));
    list.push_back(pid);
    return okStatus();
  };
}

Status DesktopLinks::open(LinkKind kind, const std::string& url) {
  auto checked = checkLink(kind, url);
  if (!checked) return Status::fail(checked.error());
  return spawner_(openerArgv(*checked));
}

Status FakeLinks::record(LinkKind kind, const std::string& url) {
  opened_.push_back({kind, url});
  auto checked = checkLink(kind, url);
  if (!checked) return Status::fail(checked.error());
  return okStatus();
}

}  // namespace qm::services
