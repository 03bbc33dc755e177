/*
 * Answers requests from a table of canned replies keyed by URL. get() records each request in
 * made_ and keeps its handlers in shared_; pump() later walks made_, matches the waiting ones
 * against canned_ and queues their events through post(). The table is read at pump time, so an
 * answer registered after get() still applies. Entries in shared_ stay after an answer is queued,
 * which is how cancel() and the destructor can still silence events that have not run.
 */
#include "runtime/net/fake_http.h"

namespace qm {

FakeHttp::~FakeHttp() {
  for (auto& [id, s] : shared_) s->cancelled = true;
}

void FakeHttp::respond(const std::string& url, long status, std::string body) {
  Response r;
  r.status = status;
  r.body.assign(body.begin(), body.end());
  respond(url, std::move(r));
}

void FakeHttp::respond(const std::string& url, Response response) {
  Canned c;
  c.response = std::move(response);
  canned_[url] = std::move(c);
}

void FakeHttp::fail(const std::string& url, std::string message) {
  Canned c;
  c.kind = Canned::Kind::Error;
  c.message = std::move(message);
  canned_[url] = std::move(c);
}

void FakeHttp::neverAnswer(const std::string& url) {
  Canned c;
  c.kind = Canned::Kind::Never;
  canned_[url] = std::move(c);
}

void FakeHttp::forget(const std::string& url) {
  canned_.erase(url);
}

// With entries for "a" and "a?v=1", the URL "a?v=1" gets the second and "a?v=2" falls back to the
// first. The result points into canned_ and is valid until that entry is erased.
const FakeHttp::Canned* FakeHttp::lookup(const std::string& url) const {
  if (auto it = canned_.find(url); it != canned_.end()) return &it->second;
  if (size_t q = url.find('?'); q != std::string::npos) {
    if (auto it = canned_.find(url.substr(0, q)); it != canned_.end()) return &it->second;
  }
  return nullptr;
}

RequestId FakeHttp::get(const std::string& url, const Request& options, Handlers handlers) {
  const RequestId id = nextId_++;
  auto s = std::make_shared<Shared>();
  s->handlers = std::move(handlers);
  shared_[id] = s;
  made_.push_back(MadeRequest{id, url, withLimits(options), false, false});
  // Same refusal as the real client, so code under test sees the same contract.
  if (std::string why = checkUrlScheme(url, options.allowHttp); !why.empty()) {
    // Marked answered at once so that pump() skips it and no second final event is queued.
    made_.back().answered = true;
    post(s, [msg = "refused " + url + ": " + why](const Handlers& h) {
      if (h.onError) h.onError(msg);
    });
  }
  return id;
}

void FakeHttp::cancel(RequestId id) {
  if (auto it = shared_.find(id); it != shared_.end()) {
    it->second->cancelled = true;
    shared_.erase(it);
  }
  // An answered request keeps cancelled false even though its queued events are now dropped, so
  // the two flags are never both set.
  for (auto& m : made_) {
    if (m.id == id && !m.answered) m.cancelled = true;
  }
}

void FakeHttp::post(const std::shared_ptr<Shared>& s, std::function<void(const Handlers&)> fn) {
  // The flag is tested when the event runs, not when it is queued. The captured pointer keeps the
  // handlers alive after cancel() erases the map entry.
  events_.post([s, fn = std::move(fn)] {
    if (!s->cancelled) fn(s->handlers);
  });
}

void FakeHttp::pump() {
  for (auto& m : made_) {
    if (m.answered || m.cancelled) continue;
    const Canned* c = lookup(m.url);
    if (c && c->kind == Canned::Kind::Never) continue;
    auto it = shared_.find(m.id);
    if (it == shared_.end()) continue;
    m.answered = true;
    auto s = it->second;
    if (!c) {
      post(s, [msg = "no answer registered for " + m.url](const Handlers& h) {
        if (h.onError) h.onError(msg);
      });
    } else if (c->kind == Canned::Kind::Error) {
      post(s, [msg = c->message](const Handlers& h) {
        if (h.onError) h.onError(msg);
      });
    } else if (c->response.body.size() > m.options.maxBodyBytes) {
      post(s, [msg = "response body exceeds " + std::to_string(m.options.maxBodyBytes) +
                     " bytes"](const Handlers& h) {
        if (h.onError) h.onError(msg);
      });
    } else {
      // The event owns its own copy, since the canned entry may be replaced or forgotten before
      // the queue drains.
      auto r = std::make_shared<Response>(c->response);
      post(s, [status = r->status](const Handlers& h) {
        if (h.onStatus) h.onStatus(status);
      });
      if (!r->body.empty()) {
        post(s, [n = uint64_t(r->body.size())](const Handlers& h) {
          if (h.onProgress) h.onProgress(n, n);
        });
      }
      post(s, [r](const Handlers& h) {
        if (h.onComplete) h.onComplete(*r);
      });
    }
  }
}

size_t FakeHttp::count(const std::string& url) const {
  size_t n = 0;
  for (const auto& m : made_) n += m.url == url;
  return n;
}

size_t FakeHttp::waiting() const {
  size_t n = 0;
  for (const auto& m : made_) n += !m.answered && !m.cancelled;
  return n;
}

}  // namespace qm
