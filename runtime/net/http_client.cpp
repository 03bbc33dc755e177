/*
 * Runs GET requests over one curl multi handle. get() builds an easy handle and a Transfer for it,
 * pump() drives the transfers and turns their progress into queued events, and finish() queues the
 * last ones. A request sits in transfers_ while curl works on it and moves to posted_ once its
 * final event is queued; a refused one goes straight to posted_. Handlers and the cancelled flag
 * live in a Shared that queued events co-own, so they outlast the Transfer and a cancel reaches
 * events already queued.
 */
#include "runtime/net/http_client.h"

#include <curl/curl.h>

#include <strings.h>

#include <cstring>
#include <mutex>

namespace qm {

struct HttpClient::Shared {
  Handlers handlers;
  bool cancelled = false;
};

// Curl holds raw pointers to this object (write target, private pointer, error buffer), so its
// address must stay fixed and the easy handle must be cleaned up before it is destroyed.
struct HttpClient::Transfer {
  RequestId id = 0;
  CURL* easy = nullptr;
  std::shared_ptr<Shared> shared;
  std::vector<uint8_t> body;
  size_t maxBody = 0;
  bool tooLarge = false;
  bool statusSent = false;
  // Body size last given to onProgress; pump() and finish() compare against it so that the same
  // size is not reported twice.
  uint64_t reportedLoaded = 0;
  char errbuf[CURL_ERROR_SIZE] = {};
};

namespace {

void globalInit() {
  static std::once_flag once;
  std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

HttpClient::HttpClient(EventQueue& events) : events_(events) {
  globalInit();
  multi_ = curl_multi_init();
}

// Easy handles leave the multi handle before they are cleaned up, and the multi handle goes last,
// the order libcurl asks for. Queued events own their Shared, so setting the flag keeps them from
// calling handlers once the client is gone.
HttpClient::~HttpClient() {
  for (auto& [id, t] : transfers_) {
    t->shared->cancelled = true;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t->easy);
    curl_easy_cleanup(t->easy);
  }
  for (auto& [id, weak] : posted_) {
    if (auto s = weak.lock()) s->cancelled = true;
  }
  if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void HttpClient::post(const std::shared_ptr<Shared>& shared,
                      std::function<void(const Handlers&)> fn) {
  events_.post([shared, fn = std::move(fn)] {
    if (!shared->cancelled) fn(shared->handlers);
  });
}

// A refused request still gets an ordinary id and an error from the queue, so callers treat it
// like a failed transfer and can cancel it.
RequestId HttpClient::refuse(Handlers handlers, std::string message) {
  const RequestId id = nextId_++;
  auto shared = std::make_shared<Shared>();
  shared->handlers = std::move(handlers);
  post(shared, [message](const Handlers& h) {
    if (h.onError) h.onError(message);
  });
  posted_[id] = shared;
  return id;
}

RequestId HttpClient::get(const std::string& url, const Request& asked, Handlers handlers) {
  const Request options = withLimits(asked);
  if (std::string why = checkUrlScheme(url, options.allowHttp); !why.empty()) {
    return refuse(std::move(handlers), "refused " + url + ": " + why);
  }
  CURL* easy = multi_ ? curl_easy_init() : nullptr;
  if (!easy) return refuse(std::move(handlers), "cannot start a request");

  auto t = std::make_unique<Transfer>();
  t->id = nextId_++;
  t->easy = easy;
  t->shared = std::make_shared<Shared>();
  t->shared->handlers = std::move(handlers);
  t->maxBody = options.maxBodyBytes;

  // checkUrlScheme has allowed plain http only for loopback or with allowHttp.
  const bool http = url.size() >= 5 && strncasecmp(url.c_str(), "http:", 5) == 0;
  curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
  // Two separate lists, because a loopback URL may start on http without allowHttp while its
  // redirects may not.
  curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, http || options.allowHttp ? "http,https" : "https");
  curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, options.allowHttp ? "http,https" : "https");
  curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
  curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
  // withLimits() has filled both optionals, so the dereferences are valid.
  curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(*options.connectTimeoutMs));
  curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(*options.timeoutMs));
  // Lets curl stop early when the server declares a longer body; the write callback covers answers
  // that declare no length.
  curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxBodyBytes));
  curl_easy_setopt(easy, CURLOPT_USERAGENT, "Quillmere");
  curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errbuf);
  curl_easy_setopt(easy, CURLOPT_PRIVATE, t.get());
  curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(
      easy, CURLOPT_WRITEFUNCTION,
      +[](char* data, size_t size, size_t count, void* user) -> size_t {
        // Returning less than n makes curl end the transfer with a write error, and tooLarge lets
        // finish() name the size limit instead. With maxBody 10 and 8 bytes held, a 2-byte chunk
        // is kept and a 3-byte one aborts.
        auto* tr = static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (tr->body.size() + n > tr->maxBody) {
          tr->tooLarge = true;
          return 0;  // aborts the transfer
        }
        tr->body.insert(tr->body.end(), data, data + n);
        return n;
      });

  if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) {
    curl_easy_cleanup(easy);
    Handlers h = std::move(t->shared->handlers);
    // The id taken for t is given back, and refuse() issues that same number again.
    --nextId_;
    return refuse(std::move(h), "cannot start a request");
  }
  const RequestId id = t->id;
  transfers_[id] = std::move(t);
  return id;
}

void HttpClient::cancel(RequestId id) {
  if (auto it = transfers_.find(id); it != transfers_.end()) {
    Transfer& t = *it->second;
    t.shared->cancelled = true;
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), t.easy);
    curl_easy_cleanup(t.easy);
    transfers_.erase(it);
  }
  if (auto it = posted_.find(id); it != posted_.end()) {
    if (auto s = it->second.lock()) s->cancelled = true;
    posted_.erase(it);
  }
}

// Queues the final events but leaves the easy handle and the Transfer for pump() to release.
void HttpClient::finish(Transfer& t, int code) {
  long status = 0;
  curl_easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
  if (code == CURLE_OK) {
    // The final bytes' progress goes out with the completion.
    if (!t.statusSent) {
      post(t.shared, [status](const Handlers& h) {
        if (h.onStatus) h.onStatus(status);
      });
    }
    auto response = std::make_shared<Response>();
    response->status = status;
    response->body = std::move(t.body);
    // With 900 bytes last reported and 1000 in the body, one more progress event (1000, 1000)
    // precedes the completion. An empty body gives none, as both sides are 0.
    if (response->body.size() != t.reportedLoaded) {
      const uint64_t n = response->body.size();
      post(t.shared, [n](const Handlers& h) {
        if (h.onProgress) h.onProgress(n, n);
      });
    }
    post(t.shared, [response](const Handlers& h) {
      if (h.onComplete) h.onComplete(*response);
    });
  } else {
    std::string message;
    if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
      message = "response body exceeds " + std::to_string(t.maxBody) + " bytes";
    } else {
      message = curl_easy_strerror(static_cast<CURLcode>(code));
      if (code == CURLE_OPERATION_TIMEDOUT) message = "timeout: " + message;
      if (t.errbuf[0]) message += std::string(" (") + t.errbuf + ")";
    }
    post(t.shared, [message](const Handlers& h) {
      if (h.onError) h.onError(message);
    });
  }
  posted_[t.id] = t.shared;
}

void HttpClient::pump() {
  // Once a transfer is gone, its queued events are the sole owners of the Shared, so an expired
  // entry has nothing left to cancel.
  for (auto it = posted_.begin(); it != posted_.end();) {
    it = it->second.expired() ? posted_.erase(it) : std::next(it);
  }
  if (!multi_ || transfers_.empty()) return;
  CURLM* multi = static_cast<CURLM*>(multi_);
  int running = 0;
  curl_multi_perform(multi, &running);

  // Status once the answer's body starts; progress whenever more of it has arrived.
  for (auto& [id, t] : transfers_) {
    // Without body bytes the status is not sent here; finish() sends it if the body stays empty.
    if (t->body.empty() || t->body.size() == t->reportedLoaded) continue;
    if (!t->statusSent) {
      long status = 0;
      curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
      t->statusSent = true;
      post(t->shared, [status](const Handlers& h) {
        if (h.onStatus) h.onStatus(status);
      });
    }
    // Curl reports -1 for an unknown length, which becomes the 0 that onProgress expects.
    curl_off_t total = -1;
    curl_easy_getinfo(t->easy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
    const uint64_t loaded = t->body.size();
    const uint64_t tot = total > 0 ? static_cast<uint64_t>(total) : 0;
    t->reportedLoaded = loaded;
    post(t->shared, [loaded, tot](const Handlers& h) {
      if (h.onProgress) h.onProgress(loaded, tot);
    });
  }

  // Completions are read after the progress loop, so a transfer that ends in this same pass has
  // its status and progress queued first.
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    Transfer* raw = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    // Copied out now, because removing the easy handle below invalidates msg.
    const CURLcode code = msg->data.result;
    auto it = raw ? transfers_.find(raw->id) : transfers_.end();
    if (it == transfers_.end()) continue;
    // Must come before the cleanup: finish() still reads the response code from the easy handle.
    finish(*it->second, code);
    curl_multi_remove_handle(multi, it->second->easy);
    curl_easy_cleanup(it->second->easy);
    transfers_.erase(it);
  }
}

}  // namespace qm
