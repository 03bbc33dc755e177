/*
 * Decides whether a URL may be fetched by having curl parse it, then judging the scheme and, for
 * plain http, the host.
 */
#include "runtime/net/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>

namespace qm {
namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
  return s;
}

bool isLoopback(const std::string& host) {
  if (host == "localhost" || host == "::1" || host == "[::1]") return true;
  // 127.0.0.0/8 in dotted form only; curl has already normalised the host.
  if (host.rfind("127.", 0) != 0) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (!std::isdigit(static_cast<unsigned char>(c))) {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace

std::string checkUrlScheme(const std::string& url, bool allowHttp) {
  CURLU* u = curl_url();
  if (!u) return "out of memory";
  std::string reason;
  char* scheme = nullptr;
  char* host = nullptr;
  if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    reason = "malformed URL";
  } else if (curl_url_get(u, CURLUPART_SCHEME, &scheme, 0) != CURLUE_OK || !scheme) {
    reason = "URL without a scheme";
  } else {
    const std::string s = lower(scheme);
    if (s == "https") {
      // allowed
    } else if (s == "http") {
      // The host is looked up just when allowHttp is false, and a host that cannot be read counts
      // as not loopback.
      if (!allowHttp && (curl_url_get(u, CURLUPART_HOST, &host, 0) != CURLUE_OK || !host ||
                         !isLoopback(lower(host)))) {
        reason = "plain http is only allowed to loopback";
      }
    } else {
      reason = "scheme \"" + s + "\" is not allowed";
    }
  }
  // Either string may still be null here, on paths that did not fetch it; curl_free accepts null.
  curl_free(scheme);
  curl_free(host);
  curl_url_cleanup(u);
  return reason;
}

}  // namespace qm
