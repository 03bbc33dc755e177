#pragma once
// The real HTTP client: libcurl's multi interface, driven without blocking from the main loop.
// pump() advances every transfer and posts its events to the EventQueue given at construction;
// the handlers run when the loop drains that queue. Per request the order is onStatus (once),
// onProgress (zero or more), then exactly one of onComplete or onError, unless cancelled.
//
// Only https is fetched, and plain http to loopback (or with Request::allowHttp); redirects stay
// on https unless allowHttp. Bodies longer than Request::maxBodyBytes fail the request.
#include <map>
#include <memory>

#include "runtime/core/event_queue.h"
#include "runtime/net/http.h"

namespace qm {

class HttpClient : public Http {
 public:
  explicit HttpClient(EventQueue& events);
  ~HttpClient() override;
  HttpClient(const HttpClient&) = delete;
  HttpClient& operator=(const HttpClient&) = delete;

  RequestId get(const std::string& url, const Request& options, Handlers handlers) override;
  void cancel(RequestId id) override;
  void pump() override;

  // Transfers still in flight (their final event not yet posted).
  size_t active() const { return transfers_.size(); }

 private:
  struct Shared;
  struct Transfer;

  void post(const std::shared_ptr<Shared>& shared, std::function<void(const Handlers&)> fn);
  void finish(Transfer& t, int curlCode);
  RequestId refuse(Handlers handlers, std::string message);

  EventQueue& events_;
  void* multi_ = nullptr;  // CURLM*
  RequestId nextId_ = 1;
  std::map<RequestId, std::unique_ptr<Transfer>> transfers_;
  // Requests whose final event is posted but may not have run yet, so cancel() can still stop it.
  std::map<RequestId, std::weak_ptr<Shared>> posted_;
};

}  // namespace qm
