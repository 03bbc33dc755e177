#pragma once
// A real episode host on this machine: the test build's served folder (signed packs of episodes
// 5 to 25 and the version list) under /eps/android_assets1/, and a fallback host under
// /alt/android_assets1/ that answers 404 unless told otherwise. Each path can be made to answer
// otherwise: not found, slowly, cut short, with a server error or with other bytes.
#include <httplib.h>

#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace qm::testing {

inline std::string servedDir() {
  return QM_TEST_SERVED_DIR;
}

inline std::string readBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), {});
}

class EpisodeHost {
 public:
  enum class Kind { Serve, NotFound, Slow, Truncated, ServerError, Body };
  struct Rule {
    Rule(Kind k = Kind::Serve, std::string b = {}) : kind(k), body(std::move(b)) {}
    Kind kind;
    std::string body;  // Body: these bytes
  };

  EpisodeHost() {
    server_.Get(R"(/(eps|alt)/android_assets1/([A-Za-z0-9_.]+))",
                [this](const httplib::Request& req, httplib::Response& res) { answer(req, res); });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~EpisodeHost() {
    server_.stop();
    thread_.join();
  }
  std::string primary() const { return base("eps"); }
  std::string fallback() const { return base("alt"); }
  // The settings that point the game at this host.
  std::vector<std::string> settings() const {
    return {"episodes.host=" + primary(), "episodes.fallback_host=" + fallback()};
  }
  // How one path answers from now on ("/eps/android_assets1/QL_12.qpk").
  void set(const std::string& path, Rule rule) {
    std::lock_guard<std::mutex> lock(mu_);
    rules_[path] = std::move(rule);
  }
  // The fallback host serves the pack of episode n from the served folder.
  void fallbackServes(int n) {
    set("/alt/android_assets1/QL_" + std::to_string(n) + ".qpk",
        {Kind::Body, readBytes(servedDir() + "/android_assets1/QL_" + std::to_string(n) + ".qpk")});
  }
  // Every pack asked for, in order (the version list left out).
  std::vector<std::string> asked() const {
    std::lock_guard<std::mutex> lock(mu_);
    std::vector<std::string> packs;
    for (const auto& p : asked_)
      if (p.ends_with(".qpk")) packs.push_back(p);
    return packs;
  }
  int count(const std::string& path) const {
    int n = 0;
    for (const auto& p : asked()) n += p == path;
    return n;
  }

 private:
  std::string base(const char* folder) const {
    return "http://127.0.0.1:" + std::to_string(port_) + "/" + folder + "/android_assets1/";
  }
  void answer(const httplib::Request& req, httplib::Response& res) {
    Rule rule;
    {
      std::lock_guard<std::mutex> lock(mu_);
      asked_.push_back(req.path);
      auto it = rules_.find(req.path);
      if (it != rules_.end()) {
        rule = it->second;
      } else if (req.matches[1] == "alt") {
        rule.kind = Kind::NotFound;
      }
    }
    const std::string file = servedDir() + "/android_assets1/" + req.matches[2].str();
    switch (rule.kind) {
      case Kind::NotFound:
        res.status = 404;
        return;
      case Kind::ServerError:
        res.status = 500;
        res.set_content("busy", "text/plain");
        return;
      case Kind::Body:
        res.set_content(rule.body, "application/octet-stream");
        return;
      case Kind::Slow:
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        [[fallthrough]];
      case Kind::Serve: {
        std::string bytes = readBytes(file);
        if (bytes.empty()) {
          res.status = 404;
          return;
        }
        res.set_content(std::move(bytes), "application/octet-stream");
        return;
      }
      case Kind::Truncated: {
        // Announces the whole length, sends half and closes.
        auto bytes = std::make_shared<std::string>(readBytes(file));
        res.set_content_provider(bytes->size(), "application/octet-stream",
                                 [bytes](size_t offset, size_t, httplib::DataSink& sink) {
                                   if (offset > 0) return false;
                                   sink.write(bytes->data(), bytes->size() / 2);
                                   return true;
                                 });
        return;
      }
    }
  }

  httplib::Server server_;
  int port_ = 0;
  std::thread thread_;
  mutable std::mutex mu_;
  std::map<std::string, Rule> rules_;
  std::vector<std::string> asked_;
};

}  // namespace qm::testing
