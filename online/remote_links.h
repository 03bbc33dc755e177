#pragma once
// Which links from remote documents and promotion packs the game opens: https on a host listed in
// the settings, or the store's own scheme. Anything else is refused (and the caller logs it).
#include <string_view>

namespace qm::online {

// `allowedHosts`: host names separated by commas (exact, case-insensitive); `storeScheme`: the
// store's own scheme without "://" ("" for none).
bool allowRemoteLink(std::string_view url, std::string_view allowedHosts,
                     std::string_view storeScheme);

}  // namespace qm::online
