#include "runtime/time/local_zone.h"

#include <cstdlib>
#include <ctime>

namespace qm {

void pinLocalTimeZone() {
  if (std::getenv("TZ") == nullptr) setenv("TZ", ":/etc/localtime", 0);
  tzset();
}

}  // namespace qm
