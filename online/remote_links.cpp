/*
 * Vets a link in two stages: a byte and length check on the whole text, then a match on either the
 * store scheme or an https host. Scheme and host are compared in lower case, and a link that fits
 * neither form is refused.
 */
#include "online/remote_links.h"

#include <cctype>
#include <string>

namespace qm::online {

namespace {
std::string lower(std::string_view s) {
  std::string out(s);
  // tolower is undefined for negative values, which a plain char above 0x7f can be, hence the
  // unsigned step.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool cleanBytes(std::string_view url) {
  for (char c : url) {
    const auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u >= 0x7f || c == '\\' || c == '"' || c == '<' || c == '>') return false;
  }
  return true;
}
}  // namespace

bool allowRemoteLink(std::string_view url, std::string_view allowedHosts,
                     std::string_view storeScheme) {
  if (url.empty() || url.size() > 2048 || !cleanBytes(url)) return false;
  if (!storeScheme.empty()) {
    const std::string prefix = lower(storeScheme) + "://";
    if (lower(url.substr(0, prefix.size())) == prefix && url.size() > prefix.size()) return true;
  }
  constexpr std::string_view kHttps = "https://";
  if (lower(url.substr(0, kHttps.size())) != kHttps) return false;
  std::string_view rest = url.substr(kHttps.size());
  const size_t end = rest.find_first_of("/?#");
  const std::string_view authority = rest.substr(0, end);
  // No user part and no port: the host alone names where the player goes.
  if (authority.empty() || authority.find_first_of("@:") != std::string_view::npos) return false;
  const std::string host = lower(authority);
  size_t start = 0;
  // The last entry sets comma to the size, so start passes it and the loop ends: "a,b" gives
  // starts 0, 2, then 4. Empty entries match nothing.
  while (start <= allowedHosts.size()) {
    size_t comma = allowedHosts.find(',', start);
    if (comma == std::string_view::npos) comma = allowedHosts.size();
    std::string_view entry = allowedHosts.substr(start, comma - start);
    while (!entry.empty() && entry.front() == ' ') entry.remove_prefix(1);
    while (!entry.empty() && entry.back() == ' ') entry.remove_suffix(1);
    if (!entry.empty() && lower(entry) == host) return true;
    start = comma + 1;
  }
  return false;
}

}  // namespace qm::online
