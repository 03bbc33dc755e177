#include "runtime/time/local_zone.h"

#include <stdlib.h>

#include <ctime>

namespace qm {

void pinLocalTimeZone() {
  setenv("TZ", ":/etc/localtime", 0);  // a zone already named, even empty, stays
  tzset();
}

}  // namespace qm
