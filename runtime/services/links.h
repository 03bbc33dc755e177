#pragma once
// Opening links outside the game: web pages, the mail client, store pages.
#include <functional>
#include <string>
#include <vector>

#include "runtime/core/result.h"

namespace qm::services {

enum class LinkKind { Web, Mail, Store };

class LinkOpener {
 public:
  virtual ~LinkOpener() = default;
  virtual Status openUrl(const std::string& url) = 0;
  virtual Status openMail(const std::string& mailtoUrl) = 0;
  virtual Status openStorePage(const std::string& url) = 0;
};

// Accepts http(s) URLs with a host for web and store links, and mailto: URLs with an address part
// for mail. Returns the URL to hand to the opener: bytes that may not appear in a URI (controls,
// space, non-ASCII) are percent-encoded, so mail subjects and bodies pass through intact.
Result<std::string> checkLink(LinkKind kind, const std::string& url);

// Runs a program with an argument vector; the program is looked up on PATH and no shell is used.
using Spawner = std::function<Status(const std::vector<std::string>& argv)>;
Spawner posixSpawner();
// The argument vector for the system opener.
std::vector<std::string> openerArgv(const std::string& checkedUrl);

class DesktopLinks final : public LinkOpener {
 public:
  explicit DesktopLinks(Spawner spawner = posixSpawner()) : spawner_(std::move(spawner)) {}
  Status openUrl(const std::string& url) override { return open(LinkKind::Web, url); }
  Status openMail(const std::string& url) override { return open(LinkKind::Mail, url); }
  Status openStorePage(const std::string& url) override { return open(LinkKind::Store, url); }

 private:
  Status open(LinkKind kind, const std::string& url);
  Spawner spawner_;
};

// Test double: records what was asked, checks it like the desktop would, and opens nothing.
class FakeLinks final : public LinkOpener {
 public:
  struct Opened {
    LinkKind kind;
    std::string url;
    bool operator==(const Opened&) const = default;
  };
  Status openUrl(const std::string& url) override { return record(LinkKind::Web, url); }
  Status openMail(const std::string& url) override { return record(LinkKind::Mail, url); }
  Status openStorePage(const std::string& url) override { return record(LinkKind::Store, url); }
  const std::vector<Opened>& opened() const { return opened_; }
  void clear() { opened_.clear(); }

 private:
  Status record(LinkKind kind, const std::string& url);
  std::vector<Opened> opened_;
};

}  // namespace qm::services
