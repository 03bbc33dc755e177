#pragma once
// Scriptable stand-in for HttpClient, for tests and the headless runner. Canned answers are
// registered per URL; a request's URL matches its exact entry first, then the entry for the URL
// without its query ("?..."), so cache-busting suffixes need no entry of their own. A URL with no
// entry fails with an error.
//
// Like the real client, nothing is answered inside get(): pump() answers every waiting request
// whose entry is known by posting its events to the EventQueue. A "never answers" entry keeps its
// requests waiting; registering an answer for that URL later lets the next pump() answer them.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/event_queue.h"
#include "runtime/net/http.h"

namespace qm {

class FakeHttp : public Http {
 public:
  struct MadeRequest {
    RequestId id = 0;
    std::string url;
    Request options;        // with the client's limits filled in
    bool answered = false;  // its final event has been posted
    bool cancelled = false;
  };

  explicit FakeHttp(EventQueue& events) : events_(events) {}
  ~FakeHttp() override;

  void respond(const std::string& url, long status, std::string body);
  void respond(const std::string& url, Response response);
  void fail(const std::string& url, std::string message);
  void neverAnswer(const std::string& url);
  void forget(const std::string& url);

  RequestId get(const std::string& url, const Request& options, Handlers handlers) override;
  void cancel(RequestId id) override;
  void pump() override;

  const std::vector<MadeRequest>& requests() const { return made_; }
  // Requests made for exactly this URL.
  size_t count(const std::string& url) const;
  // Requests neither answered nor cancelled.
  size_t waiting() const;

 private:
  struct Canned {
    enum class Kind { Answer, Error, Never } kind = Kind::Answer;
    Response response;
    std::string message;
  };
  struct Shared {
    Handlers handlers;
    bool cancelled = false;
  };

  const Canned* lookup(const std::string& url) const;
  void post(const std::shared_ptr<Shared>& s, std::function<void(const Handlers&)> fn);

  EventQueue& events_;
  std::map<std::string, Canned> canned_;
  std::vector<MadeRequest> made_;
  std::map<RequestId, std::shared_ptr<Shared>> shared_;
  RequestId nextId_ = 1;
};

}  // namespace qm
